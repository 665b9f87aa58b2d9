// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "app/screenshot_tour.h"
#include "storage/client_rows.h"

#include "ui/shell/app_context.h"
#include "app/app_frame.h"
#include "ui/shell/app_shell.h"
#include "ui/auth/auth_gate.h"
#include "ui/auth/auth_signup_form.h"
#include "app/lumedra_app.h"
#include "app/tour_steps.h"
#include "ui/auth/password_recovery_dialog.h"
#include "core/entry/per_year_data.h"
#include "ui/desktop/desktop_services_qt.h"
#include "storage/backend.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

const QString kDemoEmail = u"demo@lumedra.pt"_s;
const QString kDemoPassword = u"demo-lumedra-2026"_s;

QCoro::Task<> settle(std::chrono::milliseconds ms = 250ms)
{
    co_await QCoro::sleepFor(ms);
}

struct DemoClient {
    const char16_t *id, *nome, *nif, *responsavel, *email, *telemovel;
    QList<int> anos;
};

QCoro::Task<> seed(Backend &backend)
{
    Json meta = Json::object();
    meta["full_name"] = "Marta Demo";
    meta["app"] = "lumedra";
    co_await backend.signUp(kDemoEmail, kDemoPassword, meta, QString());
    co_await backend.signInWithPassword(kDemoEmail, kDemoPassword);
    const QString uid = backend.currentUserId();
    const QList<DemoClient> clients = {
        {u"1735689600001", u"Café Aurora Lda.", u"509876543", u"Inês Carvalho", u"geral@cafeaurora.pt", u"912345678", {2025, 2026}},
        {u"1735689600002", u"Oficina Mecânica Sousa", u"514223344", u"Rui Sousa", u"rui@oficinasousa.pt", u"934556677", {2026}},
        {u"1735689600003", u"Clínica Dentária Sorriso", u"516778899", u"Dra. Ana Lopes", u"ana@sorriso.pt", u"965112233", {2024, 2025, 2026}},
        {u"1735689600004", u"Atelier Luz e Forma", u"517001122", u"João Matos", u"", u"", {2026}},
    };
    for (const DemoClient &d : clients) {
        Cliente c;
        c.id = QString::fromUtf16(d.id);
        c.nome = QString::fromUtf16(d.nome);
        c.nif = QString::fromUtf16(d.nif);
        c.responsavel = QString::fromUtf16(d.responsavel);
        c.email = QString::fromUtf16(d.email);
        c.telemovel = QString::fromUtf16(d.telemovel);
        c.anos = d.anos;
        co_await backend.from(u"clientes"_s).upsert(c.toDb(uid), clientesConflictTarget).execute();
    }
    Json staff = Json::array();
    Funcionario rita;
    rita.id = u"f1"_s;
    rita.nome = u"Rita Almeida"_s;
    rita.funcao = u"Barista"_s;
    rita.precoBase = 1050.0;
    staff.push_back(rita.toJson());
    Json row = Json::object();
    row["owner_id"] = toStd(uid);
    row["cliente_id"] = "1735689600001";
    row["ano"] = 2026;
    row["data"] = staff;
    row["updated_at"] = "2026-03-01T10:00:00.000";
    co_await backend.from(u"pessoal_por_ano"_s).upsert(row, u"owner_id,cliente_id,ano"_s).execute();
    co_await backend.signOut();
}

QImage withDialog(QWidget *window, QWidget *dialog)
{
    QImage base = window->grab().toImage();
    QPainter p(&base);
    p.fillRect(base.rect(), QColor(0, 0, 0, 110));
    const QImage top = dialog->grab().toImage();
    const QPoint at((base.width() - top.width()) / 2, (base.height() - top.height()) / 3);
    p.drawImage(at, top);
    return base;
}

template<typename T>
T *find(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

QCoro::Task<int> tour(QString dir, ThrowawayStoreMaker makeStore)
{
    QTemporaryDir temp;
    if (!temp.isValid() || !QDir().mkpath(dir)) {
        std::fprintf(stderr, "screenshot tour: cannot prepare %s\n", qPrintable(dir));
        co_return 1;
    }
    LumedraApp *rootPtr = nullptr;
    try {
        const std::unique_ptr<Backend> store = makeStore(QDir(temp.path()).filePath(u"tour.sqlite3"_s));
        Backend &backend = *store;
        co_await seed(backend);

        DesktopServicesQt desktop([&backend] { return backend.currentUserEmail(); });
        AppContext ctx;
        ctx.backend = &backend;
        ctx.desktop = &desktop;
        ctx.config.authorName = u"Equipa Lumedra"_s;
        useSaveCycleFlush(ctx);
        auto root = std::make_unique<LumedraApp>([&ctx](LumedraApp &app, QWidget *parent) -> Page * {
            ctx.theme = &app.theme();
            return makeAuthGate(app, ctx, parent);
        });
        rootPtr = root.get();
        QWidget *window = root->window();
        window->resize(1280, 800);
        window->show();
        co_await settle(400ms);

        int index = 0;
        const auto save = [&](const QImage &image, const QString &name, const QString &suffix) {
            const QString file = QDir(dir).filePath(u"%1_%2_%3.png"_s.arg(++index % 100, 2, 10, QChar(u'0')).arg(name, suffix));
            if (!image.save(file))
                std::fprintf(stderr, "screenshot tour: cannot write %s\n", qPrintable(file));
        };

        for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
            if (root->themeMode() != mode)
                root->toggleTheme();
            for (const AppLang lang : {AppLang::pt, AppLang::en}) {
                root->setLang(lang);
                const QString suffix = u"%1_%2"_s.arg(mode == ThemeMode::dark ? u"dark"_s : u"light"_s, appLangCode(lang));
                index = 0;
                co_await settle(400ms);

                save(window->grab().toImage(), u"signin"_s, suffix);
                if (auto *link = find<QPushButton>(window, u"authModeLink"_s)) {
                    link->click();
                    co_await settle();
                    save(window->grab().toImage(), u"signup"_s, suffix);
                    link->click();
                    co_await settle();
                }
                if (auto *forgot = find<QPushButton>(window, u"forgotPasswordButton"_s)) {
                    forgot->click();
                    co_await settle(300ms);
                    if (auto *dialog = window->findChild<PasswordRecoveryDialog *>()) {
                        save(withDialog(window, dialog), u"recovery"_s, suffix);
                        dialog->reject();
                    }
                    co_await settle();
                }
                find<QLineEdit>(window, u"loginEmailEdit"_s)->setText(kDemoEmail);
                find<QLineEdit>(window, u"loginPasswordEdit"_s)->setText(kDemoPassword);
                find<QPushButton>(window, u"loginButton"_s)->click();
                for (int i = 0; i < 50 && !window->findChild<AppShell *>(); ++i)
                    co_await settle(100ms);
                auto *shell = window->findChild<AppShell *>();
                if (!shell)
                    throw std::runtime_error("the shell did not open");
                for (int i = 0; i < 50 && shell->isLoading(); ++i)
                    co_await settle(100ms);
                co_await settle(400ms);
                save(window->grab().toImage(), u"shell"_s, suffix);

                shell->selectEntry(AppShell::clients);
                co_await settle(300ms);
                save(window->grab().toImage(), u"clients"_s, suffix);

                if (auto *newButton = find<QPushButton>(window, u"newClienteButton"_s)) {
                    newButton->click();
                    co_await settle(300ms);
                    save(window->grab().toImage(), u"create_client"_s, suffix);
                    if (Page *top = shell->topPage())
                        shell->closePage(top);
                    co_await settle();
                }
                shell->openCliente(u"1735689600003"_s);
                co_await settle(300ms);
                save(window->grab().toImage(), u"years"_s, suffix);
                if (Page *years = shell->topPage()) {
                    if (auto *tile = years->findChild<QWidget *>(u"anoTile_2026"_s)) {
                        QMetaObject::invokeMethod(tile, "clicked");
                        co_await settle(400ms);
                        save(window->grab().toImage(), u"hub"_s, suffix);
                    }
                    shell->closePage(years);
                }
                TourContext step;
                step.window = window;
                step.shell = shell;
                step.backend = &backend;
                step.ctx = &ctx;
                step.save = [&save, &suffix](const QImage &image, const QString &name) { save(image, name, suffix); };
                step.settle = [](std::chrono::milliseconds ms) { return settle(ms); };
                for (const TourStep &shots : tourSteps())
                    co_await shots(step);
                co_await backend.signOut();
                co_await settle(400ms);
            }
        }
        root.reset();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "screenshot tour failed: %s\n", e.what());
        co_return 1;
    }
    Q_UNUSED(rootPtr);
    std::printf("screenshot tour: written to %s\n", qPrintable(QDir(dir).absolutePath()));
    co_return 0;
}

} // namespace

namespace {

QCoro::Task<> runTour(QString dir, ThrowawayStoreMaker makeStore, int *rc)
{
    *rc = co_await tour(std::move(dir), std::move(makeStore));
    QCoreApplication::exit(*rc);
}

} // namespace

int runScreenshotTour(const QString &dir, ThrowawayStoreMaker makeStore)
{
    int rc = 1;
    QTimer::singleShot(0, qApp, [dir, makeStore = std::move(makeStore), &rc] { runTour(dir, makeStore, &rc); });
    const int loopRc = QApplication::exec();
    return loopRc == 0 ? rc : loopRc;
}

} // namespace lumedra
