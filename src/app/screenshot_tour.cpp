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
#include "storage/year_rows.h"
#include "ui/desktop/desktop_services_qt.h"
#include "storage/backend.h"

#include <QApplication>
#include <QCoro/QCoroTimer>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace lumedra {

namespace {

// The demo account's credentials; seed creates the account with them and the tour types them into
// the sign-in form.
const QString kDemoEmail = u"demo@lumedra.pt"_s;
const QString kDemoPassword = u"demo-lumedra-2026"_s;

// Waits on a timer while the event loop keeps running, so layouts, fades and paints finish before
// a shot.
QCoro::Task<> settle(std::chrono::milliseconds ms = 250ms)
{
    co_await QCoro::sleepFor(ms);
}

// Raw UTF-16 literals; seed converts each field to a QString.
struct DemoClient {
    const char16_t *id, *nome, *nif, *responsavel, *email, *telemovel;
    QList<int> anos;
};

struct DemoYear {
    QString clienteId;
    QList<Funcionario> pessoal;
    PressupostosMeses linhas;
};

/// One employee: base salary, meal allowance, revenue and hours that vary a little by month.
Funcionario demoFuncionario(const QString &id, const QString &nome, const QString &funcao, int entradaAno,
                            int entradaMes, double base, double faturacaoMensal)
{
    Funcionario f;
    f.id = id;
    f.nome = nome;
    f.funcao = funcao;
    f.entradaAno = entradaAno;
    f.entradaMes = entradaMes;
    f.precoBase = base;
    f.subsidioRefeicaoMensal = 160.0;
    f.seguroVidaMensal = 12.5;
    for (int m = 1; m <= 12; ++m) {
        // (m * 7) % 5 gives 0 to 4, so the factor runs from 0.84 to 1.16; month 1 gives 1.0 and
        // month 2 gives 1.16. A zero revenue leaves that employee with no revenue entries.
        const double season = 1.0 + 0.08 * ((m * 7) % 5 - 2);
        if (faturacaoMensal > 0)
            f.faturacaoAtribuidaPorMes.insert({2026, m}, std::round(faturacaoMensal * season));
        // Hours cycle 164, 168, 160 for months 1, 2, 3.
        f.horasTrabalhadasPorMes.insert({2026, m}, 160.0 + (m % 3) * 4);
        // Gives 1 to 3 projects; for example a base of 1050 in month 1 gives (1 + 1050) % 3 + 1 =
        // 3.
        f.projetosPorMes.insert({2026, m}, 1 + (m + int(base)) % 3);
    }
    return f;
}

/// A year of lines for a business of @p scale: revenue, costs, receipts, payments, some
/// investment and a loan.
PressupostosMeses demoLinhas(const QString &prefix, double scale)
{
    using T = PressupostoTipo;
    PressupostosMeses meses;
    for (int m = 1; m <= 12; ++m) {
        // (m * 5) % 7 - 3 runs from -3 to 3, so the factor runs from 0.88 to 1.12; month 1 gives 5
        // - 3 = 2 and a factor of 1.08.
        const double season = 1.0 + 0.12 * ((m * 5) % 7 - 3) / 3.0;
        const QDateTime at(QDate(2026, m, 2), QTime(9, 0));
        int n = 0;
        // Each line gets the id "prefix-month-n", a value rounded to cents, and a time one minute
        // after the month's previous line.
        const auto add = [&](T tipo, const QString &descricao, double valor) {
            meses[m].append({u"%1-%2-%3"_s.arg(prefix).arg(m).arg(n), tipo, descricao, std::round(valor * 100) / 100,
                             at.addSecs(60 * n)});
            ++n;
        };
        add(T::receita, u"Vendas do mês"_s, 18500 * scale * season);
        add(T::mercadorias, u"Compras de mercadoria"_s, 6200 * scale * season);
        // Rent and depreciation scale without the season factor; accounting and the subsidy ignore
        // scale too.
        add(T::fse, u"Renda"_s, 1400 * scale);
        add(T::fse, u"Eletricidade e água"_s, 380 * scale * season);
        add(T::fse, u"Contabilidade"_s, 250);
        add(T::recebimentoClientes, u"Recebimentos"_s, 17200 * scale * season);
        add(T::pagamentoFornecedores, u"Pagamentos a fornecedores"_s, 6000 * scale * season);
        add(T::dividaFornecedores, u"Faturas de fornecedores"_s, 6400 * scale * season);
        add(T::depreciacao, u"Amortizações"_s, 310 * scale);
        // The equipment lands only in month 2, the loan in month 1, its repayments from month 2
        // on, and the subsidy in months 4, 8 and 12.
        if (m == 2)
            add(T::ativo, u"Equipamento novo"_s, 8500 * scale);
        if (m == 1)
            add(T::financiamentoEntrada, u"Empréstimo bancário"_s, 15000 * scale);
        if (m >= 2)
            add(T::financiamentoSaida, u"Prestação do empréstimo"_s, 480 * scale);
        if (m % 4 == 0)
            add(T::outroProveito, u"Subsídio"_s, 600);
    }
    return meses;
}

const QList<DemoYear> &demoYears()
{
    // Built once on the first call and returned by reference afterwards.
    static const QList<DemoYear> years = [] {
        QList<DemoYear> out;
        // These ids match the first three clients seed writes; the fourth client gets no year
        // rows.
        out.append({u"1735689600001"_s,
                    {demoFuncionario(u"F-1"_s, u"Rita Almeida"_s, u"Barista"_s, 2023, 3, 1050, 4200),
                     demoFuncionario(u"F-2"_s, u"Tiago Nunes"_s, u"Barista"_s, 2024, 9, 980, 3600),
                     demoFuncionario(u"F-3"_s, u"Inês Carvalho"_s, u"Gerente"_s, 2021, 1, 1650, 2600),
                     demoFuncionario(u"F-4"_s, u"Marco Silva"_s, u"Cozinheiro"_s, 2022, 5, 1200, 1900),
                     demoFuncionario(u"F-5"_s, u"Joana Pires"_s, u"Empregada de mesa"_s, 2025, 2, 920, 1500),
                     demoFuncionario(u"F-6"_s, u"Paulo Costa"_s, u"Pasteleiro"_s, 2020, 11, 1300, 2300),
                     demoFuncionario(u"F-7"_s, u"Sara Lopes"_s, u"Empregada de mesa"_s, 2026, 4, 920, 0),
                     demoFuncionario(u"F-8"_s, u"Hugo Matos"_s, u"Ajudante de cozinha"_s, 2025, 7, 900, 800)},
                    demoLinhas(u"ca"_s, 1.0)});
        out.append({u"1735689600002"_s,
                    {demoFuncionario(u"F-1"_s, u"Rui Sousa"_s, u"Mecânico chefe"_s, 2018, 6, 1750, 6200),
                     demoFuncionario(u"F-2"_s, u"André Faria"_s, u"Mecânico"_s, 2022, 1, 1150, 3900),
                     demoFuncionario(u"F-3"_s, u"Bruno Dias"_s, u"Eletricista auto"_s, 2024, 3, 1250, 3100)},
                    demoLinhas(u"os"_s, 0.8)});
        out.append({u"1735689600003"_s,
                    {demoFuncionario(u"F-1"_s, u"Ana Lopes"_s, u"Médica dentista"_s, 2019, 2, 2600, 9800),
                     demoFuncionario(u"F-2"_s, u"Carla Reis"_s, u"Higienista"_s, 2021, 9, 1400, 4100),
                     demoFuncionario(u"F-3"_s, u"Filipa Gomes"_s, u"Assistente"_s, 2023, 5, 980, 0),
                     demoFuncionario(u"F-4"_s, u"Nuno Prata"_s, u"Rececionista"_s, 2025, 1, 900, 0)},
                    demoLinhas(u"cs"_s, 1.4)});
        return out;
    }();
    return years;
}

CarteiraDigitalAno demoWallet()
{
    const QDateTime bought(QDate(2025, 6, 12), QTime(0, 0));
    CarteiraDigitalAno w;
    // Each coin shares the same last-trade time; only id, symbol, quantity, price and sentiment
    // differ.
    const auto coin = [&](const char16_t *id, const char16_t *s, double q, double preco, SentimentoMercado sent) {
        CryptoPosicao p;
        p.id = QString::fromUtf16(id);
        p.simbolo = QString::fromUtf16(s);
        p.quantidade = q;
        p.precoCompra = preco;
        p.dataUltimoTrade = bought;
        p.sentimento = sent;
        return p;
    };
    // Each stock gets the same future sale time and the same indicator values; a null estimated
    // sale price is kept as std::nullopt.
    const auto stock = [&](const char16_t *id, const char16_t *t, const char16_t *bolsa, double q, double preco,
                           std::optional<double> venda) {
        AcaoPosicao p;
        p.id = QString::fromUtf16(id);
        p.ticker = QString::fromUtf16(t);
        p.bolsa = QString::fromUtf16(bolsa);
        p.quantidade = q;
        p.precoCompra = preco;
        p.precoVendaEstimado = venda;
        p.dataUltimoTrade = bought;
        p.dataVendaFutura = QDateTime(QDate(2027, 6, 30), QTime(0, 0));
        p.indicadores.pe = 28.4;
        p.indicadores.dividendYield = 0.5;
        return p;
    };
    w.cripto = {coin(u"1750000000001", u"BTC", 0.12, 52000, SentimentoMercado::bullish),
                coin(u"1750000000002", u"ETH", 1.5, 2300, SentimentoMercado::neutral),
                coin(u"1750000000003", u"SOL", 20, 140, SentimentoMercado::bearish)};
    w.acoes = {stock(u"1750000000004", u"AAPL", u"NASDAQ", 25, 180, 240.0),
               stock(u"1750000000005", u"MSFT", u"NASDAQ", 10, 390, std::nullopt),
               stock(u"1750000000006", u"SAP.DE", u"XETRA", 15, 150, 210.0)};
    w.valorAtualEur = 24650.0;
    w.valorAtualAt = QDateTime(QDate(2026, 3, 1), QTime(18, 0));
    return w;
}

QCoro::Task<> seed(Backend &backend)
{
    // seed signs up and signs in to learn the user id, writes clients and year rows under it, then
    // signs out so the tour begins at the sign-in screen.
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
        // Each client row is written with clientesConflictTarget as the upsert key.
        co_await backend.from(u"clientes"_s).upsert(c.toDb(uid), clientesConflictTarget).execute();
    }
    // A full year of staff and lines for three clients; the clinic also keeps a wallet.
    for (const DemoYear &y : demoYears()) {
        co_await upsertYearRow(backend, YearTables::pessoal, y.clienteId, 2026, pessoalToData(y.pessoal));
        co_await upsertYearRow(backend, YearTables::pressupostos, y.clienteId, 2026, pressupostosToData(y.linhas));
    }
    co_await upsertYearRow(backend, YearTables::carteira, u"1735689600003"_s, 2026, demoWallet().toJson());
    co_await backend.signOut();
}

// Darkens the window shot with black at alpha 110 and draws the dialog centred across and a third
// of the way down; a 1280×800 window with a 400×300 dialog puts it at (440, 166).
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
    // Null when no child of that type has the object name.
    return root->findChild<T *>(name);
}

// The store file lives in a temporary directory that is removed when temp leaves scope at the end
// of the tour.
QCoro::Task<int> tour(QString dir, ThrowawayStoreMaker makeStore)
{
    QTemporaryDir temp;
    if (!temp.isValid() || !QDir().mkpath(dir)) {
        std::fprintf(stderr, "screenshot tour: cannot prepare %s\n", qPrintable(dir));
        co_return 1;
    }
    LumedraApp *rootPtr = nullptr;
    try {
        // Declared before root, so it is destroyed after the window inside the try block.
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
        // A fixed size gives every shot the same dimensions, whatever the screen.
        window->resize(1280, 800);
        window->show();
        co_await settle(400ms);

        // A shot keeps the number of its first appearance, so one view has one number in every
        // theme and language even where a feature shoots only some of them.
        QHash<QString, int> numbers;
        const auto save = [&](const QImage &image, const QString &name, const QString &suffix) {
            // A new name takes the next number and a known one keeps its own: "signin" is 1 and
            // "signup" 2 on the first pass, and they stay 1 and 2 on every later pass, giving
            // files such as "01_signin_<suffix>.png".
            const int number = numbers.value(name, int(numbers.size()) + 1);
            numbers.insert(name, number);
            const QString file = QDir(dir).filePath(u"%1_%2_%3.png"_s.arg(number, 2, 10, QChar(u'0')).arg(name, suffix));
            if (!image.save(file))
                std::fprintf(stderr, "screenshot tour: cannot write %s\n", qPrintable(file));
        };

        // Four passes: dark then light, each in pt then en; the theme is toggled only when it
        // differs, and the 400 ms settle outlasts the 200 ms cross-fade.
        for (const ThemeMode mode : {ThemeMode::dark, ThemeMode::light}) {
            if (root->themeMode() != mode)
                root->toggleTheme();
            for (const AppLang lang : {AppLang::pt, AppLang::en}) {
                root->setLang(lang);
                const QString suffix = u"%1_%2"_s.arg(mode == ThemeMode::dark ? u"dark"_s : u"light"_s, appLangCode(lang));
                co_await settle(400ms);

                save(window->grab().toImage(), u"signin"_s, suffix);
                // The second click returns the form to sign-in before the next shot.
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
                    // The dialog is rejected after its shot so the sign-in form is usable again.
                    if (auto *dialog = window->findChild<PasswordRecoveryDialog *>()) {
                        save(withDialog(window, dialog), u"recovery"_s, suffix);
                        dialog->reject();
                    }
                    co_await settle();
                }
                find<QLineEdit>(window, u"loginEmailEdit"_s)->setText(kDemoEmail);
                find<QLineEdit>(window, u"loginPasswordEdit"_s)->setText(kDemoPassword);
                find<QPushButton>(window, u"loginButton"_s)->click();
                // Polls up to 50 times at 100 ms, about five seconds, for the shell to replace the
                // sign-in screen.
                for (int i = 0; i < 50 && !window->findChild<AppShell *>(); ++i)
                    co_await settle(100ms);
                auto *shell = window->findChild<AppShell *>();
                if (!shell)
                    throw std::runtime_error("the shell did not open");
                // Another wait of up to about five seconds while the shell loads its data.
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
                    // Closes the page that the new-client button opened, so the next steps start
                    // from the client list.
                    if (Page *top = shell->topPage())
                        shell->closePage(top);
                    co_await settle();
                }
                shell->openCliente(u"1735689600003"_s);
                co_await settle(300ms);
                save(window->grab().toImage(), u"years"_s, suffix);
                if (Page *years = shell->topPage()) {
                    // The tile is found by object name and its clicked signal is invoked through
                    // the meta-object, since only QWidget is assumed of its type.
                    if (auto *tile = years->findChild<QWidget *>(u"anoTile_2026"_s)) {
                        QMetaObject::invokeMethod(tile, "clicked");
                        co_await settle(400ms);
                        save(window->grab().toImage(), u"hub"_s, suffix);
                    }
                    // Closing the years page returns the shell to its root for the tour steps.
                    shell->closePage(years);
                }
                TourContext step;
                step.window = window;
                step.shell = shell;
                step.backend = &backend;
                step.ctx = &ctx;
                // Binds the current suffix; save and suffix are captured by reference and outlive
                // every step, which are awaited here.
                step.save = [&save, &suffix](const QImage &image, const QString &name) { save(image, name, suffix); };
                step.settle = [](std::chrono::milliseconds ms) { return settle(ms); };
                for (const TourStep &shots : tourSteps())
                    co_await shots(step);
                // Signing out returns to the sign-in screen for the next theme and language pass.
                co_await backend.signOut();
                co_await settle(400ms);
            }
        }
        // The window is destroyed while the store, ctx and desktop services it uses still exist.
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

// Stores the tour's code and ends the event loop with it.
QCoro::Task<> runTour(QString dir, ThrowawayStoreMaker makeStore, int *rc)
{
    *rc = co_await tour(std::move(dir), std::move(makeStore));
    QCoreApplication::exit(*rc);
}

} // namespace

int runScreenshotTour(const QString &dir, ThrowawayStoreMaker makeStore)
{
    int rc = 1;
    // Deferred until exec() runs the loop; rc is captured by reference, which holds because this
    // function waits inside exec() until the tour ends.
    QTimer::singleShot(0, qApp, [dir, makeStore = std::move(makeStore), &rc] { runTour(dir, makeStore, &rc); });
    const int loopRc = QApplication::exec();
    // The loop's own code wins when non-zero; for example, a tour returning 1 exits the loop with
    // 1, and that is returned.
    return loopRc == 0 ? rc : loopRc;
}

} // namespace lumedra
