// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/account/client_area_page.h"

#include "storage/backend.h"
#include "ui/account/account_dialogs.h"
#include "ui/auth/security_actions.h"
#include "ui/desktop/desktop_services.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/card.h"
#include "ui/kit/icons.h"
#include "ui/kit/section_card.h"
#include "ui/kit/theme.h"
#include "ui/shell/app_context.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Tile order: the constructor appends one title, description and button per entry in this order,
// and retranslate indexes this array by the same position, so the three lists stay aligned with
// it.
constexpr LegalDocument kDocuments[] = {LegalDocument::privacy, LegalDocument::terms, LegalDocument::dpa};

// Gives the suffix of each tile's object names, e.g. privacy yields "legalTilePrivacy" and
// "viewLegalPrivacyButton".
const char16_t *docKey(LegalDocument doc)
{
    switch (doc) {
    case LegalDocument::privacy: return u"Privacy";
    case LegalDocument::terms: return u"Terms";
    case LegalDocument::dpa: return u"Dpa";
    }
    return u"";
}

// Each section card gets the page's theme and a fixed object name by which it can be found.
SectionCard *section(Theme *theme, QWidget *parent, const QString &objectName)
{
    auto *card = new SectionCard(theme, parent);
    card->setObjectName(objectName);
    return card;
}

} // namespace

ClientAreaPage::ClientAreaPage(AppContext &ctx, AppLang lang, Actions actions, QWidget *parent)
    : Page(lang, ctx.theme, parent)
    , m_ctx(ctx)
    , m_actions(std::move(actions))
{
    setObjectName(u"clientAreaPage"_s);
    // The cards sit on a canvas inside a frameless scroll area that resizes the canvas to its own
    // width, so tall content scrolls as one page.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *canvas = new QWidget(scroll);
    scroll->setWidget(canvas);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto *layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(28, 22, 28, 24);
    layout->setSpacing(14);

    m_title = new QLabel(canvas);
    m_title->setObjectName(u"accountTitle"_s);
    QFont tf = m_title->font();
    // The title is 1.9 times the default point size in the heaviest weight, e.g. a 10 pt default
    // becomes 19 pt.
    tf.setPointSizeF(tf.pointSizeF() * 1.9);
    tf.setWeight(QFont::Black);
    m_title->setFont(tf);
    // The e-mail is read once, trimmed, at construction and shown as plain text so any markup
    // characters in it are shown literally.
    m_email = new QLabel(m_ctx.backend->currentUserEmail().trimmed(), canvas);
    m_email->setObjectName(u"accountEmail"_s);
    m_email->setProperty("role", u"muted"_s);
    m_email->setTextFormat(Qt::PlainText);
    layout->addWidget(m_title);
    layout->addWidget(m_email);

    m_security = section(theme(), canvas, u"accountSecurityCard"_s);
    m_changePassword = new QPushButton(m_security);
    m_changePassword->setObjectName(u"changePasswordButton"_s);
    m_changePassword->setIcon(themedIcon(IconName::save, theme()->color(ColorRole::onPrimary)));
    m_signOut = new QPushButton(m_security);
    m_signOut->setObjectName(u"accountSignOutButton"_s);
    m_signOut->setIcon(themedIcon(IconName::logout, theme()->color(ColorRole::primary)));
    setButtonVariant(m_signOut, ButtonVariant::text);
    auto *securityRow = new QHBoxLayout;
    securityRow->addWidget(m_changePassword);
    securityRow->addWidget(m_signOut);
    securityRow->addStretch(1);
    m_security->contentLayout()->addLayout(securityRow);
    layout->addWidget(m_security);

    m_privacy = section(theme(), canvas, u"accountPrivacyCard"_s);
    m_export = new BusyButton(m_privacy);
    m_export->setObjectName(u"exportMyDataButton"_s);
    setButtonVariant(m_export, ButtonVariant::tonal);
    m_delete = new QPushButton(m_privacy);
    m_delete->setObjectName(u"deleteAccountButton"_s);
    m_delete->setIcon(themedIcon(IconName::trash, theme()->color(ColorRole::onError)));
    setButtonVariant(m_delete, ButtonVariant::danger);
    auto *dataRow = new QHBoxLayout;
    dataRow->addWidget(m_export);
    dataRow->addWidget(m_delete);
    dataRow->addStretch(1);
    m_privacy->contentLayout()->addLayout(dataRow);
    m_legalHeading = new QLabel(m_privacy);
    m_legalHeading->setProperty("role", u"sectionTitle"_s);
    m_contacts = new QPushButton(m_privacy);
    m_contacts->setObjectName(u"accountContactsButton"_s);
    m_contacts->setIcon(themedIcon(IconName::support, theme()->color(ColorRole::primary)));
    setButtonVariant(m_contacts, ButtonVariant::text);
    auto *legalTop = new QHBoxLayout;
    legalTop->addWidget(m_legalHeading);
    legalTop->addStretch(1);
    legalTop->addWidget(m_contacts);
    m_privacy->contentLayout()->addLayout(legalTop);
    auto *tiles = new QHBoxLayout;
    // One Card per document; each view button captures its document by value, so a click opens
    // that document and no other.
    for (const LegalDocument doc : kDocuments) {
        auto *tile = new Card(m_privacy);
        tile->setObjectName(u"legalTile"_s + QString::fromUtf16(docKey(doc)));
        tile->setTone(CardTone::high);
        auto *title = new QLabel(tile);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        auto *description = new QLabel(tile);
        description->setProperty("role", u"muted"_s);
        description->setWordWrap(true);
        auto *view = new QPushButton(tile);
        view->setObjectName(u"viewLegal"_s + QString::fromUtf16(docKey(doc)) + u"Button"_s);
        setButtonVariant(view, ButtonVariant::outlined);
        tile->body()->addWidget(title);
        tile->body()->addWidget(description, 1);
        tile->body()->addWidget(view, 0, Qt::AlignLeft);
        tiles->addWidget(tile, 1);
        m_docTitles.append(title);
        m_docDescriptions.append(description);
        m_docButtons.append(view);
        connect(view, &QPushButton::clicked, this, [this, doc] { showDocument(doc); });
    }
    m_privacy->contentLayout()->addLayout(tiles);
    layout->addWidget(m_privacy);

    // The backups card exists only when an openBackups action was given; otherwise m_backups and
    // its children stay null and retranslate skips them.
    if (m_actions.openBackups) {
        m_backups = section(theme(), canvas, u"accountBackupsCard"_s);
        m_openBackups = new QPushButton(m_backups);
        m_openBackups->setObjectName(u"accountOpenBackupsButton"_s);
        m_openBackups->setIcon(themedIcon(IconName::cloudBackup, theme()->color(ColorRole::onSecondaryContainer)));
        setButtonVariant(m_openBackups, ButtonVariant::tonal);
        m_backupsNote = new QLabel(m_backups);
        m_backupsNote->setProperty("role", u"muted"_s);
        m_backupsNote->setWordWrap(true);
        m_backups->contentLayout()->addWidget(m_openBackups, 0, Qt::AlignLeft);
        m_backups->contentLayout()->addWidget(m_backupsNote);
        layout->addWidget(m_backups);
        connect(m_openBackups, &QPushButton::clicked, this, [this] { m_actions.openBackups(); });
    }
    layout->addStretch(1);

    connect(m_changePassword, &QPushButton::clicked, this, [this] { changePassword(); });
    connect(m_signOut, &QPushButton::clicked, this, [this] { signOut(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { requestDeletion(); });
    // Contacts has no card of its own; a missing openContacts action leaves the button without
    // effect.
    connect(m_contacts, &QPushButton::clicked, this, [this] {
        if (m_actions.openContacts)
            m_actions.openContacts();
    });
    // BusyButton reports a press through triggered, and exportData returns it to idle when the
    // work ends.
    connect(m_export, &BusyButton::triggered, this, [this] { exportData(); });
    // Sets every visible text; the widgets above are created without text.
    retranslate();
}

QCoro::Task<> ClientAreaPage::exportData()
{
    // The button may be destroyed while the export is awaited; the guarded pointer then reads
    // null, so setBusy is not called on a deleted object.
    QPointer<BusyButton> button(m_export);
    // Without an exportAccountData action the button is reset to idle at once.
    if (m_actions.exportAccountData)
        co_await m_actions.exportAccountData();
    if (button)
        button->setBusy(false);
}

void ClientAreaPage::toast(const QString &text)
{
    // Toasts are anchored to this page through the desktop services.
    m_ctx.desktop->toast(this, text);
}

QCoro::Task<> ClientAreaPage::changePassword()
{
    Backend &backend = *m_ctx.backend;
    const QString email = backend.currentUserEmail().trimmed();
    // No signed-in user: the dialog is never shown.
    if (email.isEmpty()) {
        toast(_t(u"Sem sessão ativa."_s, u"No active session."_s));
        co_return;
    }
    // m_busy keeps a second press from opening another dialog while one is open or a password
    // change is in flight.
    if (m_busy)
        co_return;
    m_busy = true;
    // self turns null if the page is destroyed while the dialog or the backend calls are awaited;
    // each resume checks it before touching members.
    QPointer<ClientAreaPage> self(this);
    const AppLang lang = this->lang();
    // The language is captured at the start, so every message of this run uses it.
    const auto t = [lang](const QString &pt, const QString &en) { return lumedra::_t(lang, pt, en); };
    const auto change = co_await askPasswordChange(this, lang, theme());
    if (!self)
        co_return;
    m_busy = false;
    // Cancel or close: nothing else happens.
    if (!change)
        co_return;
    // Length is counted after trimming, e.g. " abc1234 " counts 7 and is refused, yet the
    // untrimmed value is what updatePassword receives.
    if (change->next.trimmed().size() < 8) {
        toast(t(u"A nova password deve ter pelo menos 8 caracteres."_s, u"New password must be at least 8 characters."_s));
        co_return;
    }
    // The confirmation must match exactly, with no trimming.
    if (change->confirmation != change->next) {
        toast(t(u"As passwords não coincidem."_s, u"Passwords do not match."_s));
        co_return;
    }
    m_busy = true;
    bool ok = true;
    try {
        // Signing in again with the typed current password checks it; if that throws,
        // updatePassword is skipped and the failure toast is shown.
        co_await backend.signInWithPassword(email, change->current);
        co_await backend.updatePassword(change->next);
    } catch (const std::exception &) {
        // A wrong current password and a back-end failure read the same.
        ok = false;
    }
    if (!self)
        co_return;
    m_busy = false;
    toast(ok ? t(u"Password atualizada com sucesso."_s, u"Password updated successfully."_s)
             : t(u"Não foi possível atualizar a password. Confirma a password atual."_s,
                 u"Unable to update password. Please check current password."_s));
}

QCoro::Task<> ClientAreaPage::signOut()
{
    // At once, with no question and no staff flush: the user asked for exactly this.
    try {
        co_await m_ctx.backend->signOut();
    } catch (const std::exception &) {
        // The back end ends the session locally even when the server cannot be reached.
    }
}

QCoro::Task<> ClientAreaPage::requestDeletion()
{
    Backend &backend = *m_ctx.backend;
    const QString email = backend.currentUserEmail().trimmed();
    // Returns silently when no user is signed in or another account action is running.
    if (email.isEmpty() || m_busy)
        co_return;
    m_busy = true;
    QPointer<ClientAreaPage> self(this);
    const AppLang lang = this->lang();
    const bool isPt = lang == AppLang::pt;
    const auto t = [lang](const QString &pt, const QString &en) { return lumedra::_t(lang, pt, en); };
    // Three steps in order: the warning, then password re-entry, then the deletion or the request;
    // leaving either dialog ends the run with m_busy cleared.
    const bool go = co_await showActionWarningDialog(this, *m_ctx.desktop, isPt);
    if (!self)
        co_return;
    if (!go) {
        m_busy = false;
        co_return;
    }
    const bool confirmed = co_await requirePasswordConfirmation(this, backend, *m_ctx.desktop, isPt,
                                                                u"To confirm, enter your password."_s,
                                                                u"Para confirmar, escreve a tua password."_s, theme());
    if (!self)
        co_return;
    // The flag is released before the backend call, so it guards only the two dialogs.
    m_busy = false;
    if (!confirmed)
        co_return;
    DesktopServices &desktop = *m_ctx.desktop;
    // The notices outlive this page: a successful request signs out, and the page goes with the shell.
    QPointer<QWidget> window(this->window());
    // Also reused when signing out after a sent request fails.
    const QString failed = t(u"Não foi possível enviar o pedido."_s, u"Unable to send the request."_s);
    // isLocal chooses the path: immediate deletion on the embedded store, a filed request
    // otherwise.
    if (backend.isLocal()) {
        // The embedded store is the user's own machine: the account and its rows go now.
        try {
            co_await backend.deleteAccount();
        } catch (const std::exception &) {
            // The toast needs the page, so it is shown only if the page still exists; the notices
            // below go to the window instead.
            if (self)
                toast(t(u"Não foi possível eliminar a conta."_s, u"Unable to delete the account."_s));
            co_return;
        }
        desktop.notice(window, t(u"Conta eliminada deste computador, com todos os seus dados."_s,
                                 u"Account deleted from this computer, with all of its data."_s));
        co_return;
    }
    Json row = Json::object();
    row["email"] = toStd(email.toLower());
    row["user_id"] = toStd(backend.currentUserId());
    row["type"] = "account_delete";
    row["reason"] = nullptr;
    try {
        co_await backend.from(u"lumedra_requests"_s).insert(row).execute();
    } catch (const std::exception &) {
        if (self)
            toast(failed);
        co_return;
    }
    // The confirmation comes before signing out, so the user sees it even if sign-out fails and
    // the failure notice follows.
    desktop.notice(window, t(u"Pedido enviado. Vamos tratar por email."_s, u"Request sent. We will handle by email."_s));
    try {
        co_await backend.signOut();
    } catch (const std::exception &) {
        desktop.notice(window, failed);
    }
}

QCoro::Task<> ClientAreaPage::showDocument(LegalDocument doc)
{
    const AppLang lang = this->lang();
    // Title and Markdown are looked up in the page's current language on each open, and the
    // Markdown takes the operator details from the app configuration.
    co_await showLegalDocument(this, lang, theme(), legalDocumentTitle(doc, lang),
                               legalDocumentMarkdown(doc, lang, m_ctx.config));
}

void ClientAreaPage::retranslate()
{
    m_title->setText(_t(u"Conta"_s, u"Account"_s));
    m_security->setTitle(_t(u"Segurança"_s, u"Security"_s));
    m_changePassword->setText(_t(u"Alterar palavra-passe"_s, u"Change password"_s));
    m_signOut->setText(_t(u"Terminar sessão"_s, u"Sign out"_s));
    m_privacy->setTitle(_t(u"Privacidade e Dados"_s, u"Privacy & Data"_s));
    m_export->setIdleText(_t(u"Exportar os meus dados"_s, u"Export my data"_s));
    m_delete->setText(_t(u"Eliminar conta"_s, u"Delete account"_s));
    m_legalHeading->setText(_t(u"Documentos legais"_s, u"Legal documents"_s));
    m_contacts->setText(_t(u"Contactos"_s, u"Contacts"_s));
    // Index i addresses the same document in kDocuments and in the three tile lists, which the
    // constructor filled in that order.
    for (qsizetype i = 0; i < m_docButtons.size(); ++i) {
        m_docTitles[i]->setText(legalDocumentTitle(kDocuments[i], lang()));
        m_docDescriptions[i]->setText(legalDocumentDescription(kDocuments[i], lang()));
        m_docButtons[i]->setText(_t(u"Ver"_s, u"View"_s));
    }
    // Null when the page was built without an openBackups action.
    if (m_backups) {
        m_backups->setTitle(_t(u"Backups e Restauro"_s, u"Backups & Restore"_s));
        m_openBackups->setText(_t(u"Abrir backups"_s, u"Open backups"_s));
        m_backupsNote->setText(_t(u"Os backups/exportações são ficheiros locais criados quando tu pedes."_s,
                                  u"Backups/exports are local files created when you request them."_s));
    }
}

} // namespace lumedra
