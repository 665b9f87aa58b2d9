// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/account/account_dialogs.h"

#include "ui/desktop/desktop_services.h"
#include "ui/kit/button_variant.h"
#include "ui/kit/dialog_await.h"
#include "ui/kit/password_field.h"
#include "ui/kit/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

/// A Markdown view that draws the bar at the left of block quotes (the document has no such border).
class LegalTextView final : public QTextBrowser
{
public:
    LegalTextView(QColor bar, QWidget *parent)
        : QTextBrowser(parent)
        , m_bar(std::move(bar))
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The base text is painted first, so the bars land on top of it.
        QTextBrowser::paintEvent(event);
        QPainter p(viewport());
        // Block rectangles are in document coordinates. Shifting them by the scroll values maps
        // them onto the viewport: scrolled 300 px down, a block at y 320 is drawn at y 20.
        const QPoint offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
            // Only quote blocks carry a level above zero; each nested level still draws the same
            // single bar.
            const int level = b.blockFormat().intProperty(QTextFormat::BlockQuoteLevel);
            if (level <= 0)
                continue;
            const QRectF r = layout->blockBoundingRect(b).translated(offset);
            // Blocks wholly above or below the viewport are skipped.
            if (r.bottom() < 0 || r.top() > viewport()->height())
                continue;
            // A 4 px bar, 2 px in from the block's left edge, as tall as the block.
            p.fillRect(QRectF(r.left() + 2, r.top(), 4, r.height()), m_bar);
        }
    }

private:
    QColor m_bar;
};

QPushButton *textButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    // Not auto-default, so Enter in a field triggers the dialog's default button rather than this
    // one.
    b->setAutoDefault(false);
    setButtonVariant(b, ButtonVariant::text);
    return b;
}

} // namespace

QCoro::Task<std::optional<PasswordChange>> askPasswordChange(QWidget *parent, AppLang lang, Theme *theme)
{
    const auto t = [lang](const QString &pt, const QString &en) { return _t(lang, pt, en); };
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"changePasswordDialog"_s);
    const QString title = t(u"Alterar palavra-passe"_s, u"Change password"_s);
    dialog->setWindowTitle(title);
    // Window modal: only the parent window is blocked while the dialog is open.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumWidth(420);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(8);
    auto *heading = new QLabel(title, dialog);
    heading->setProperty("role", u"dialogTitle"_s);
    layout->addWidget(heading);

    auto *current = new PasswordField(theme, lang, dialog);
    current->setObjectName(u"currentPasswordEdit"_s);
    auto *next = new QLineEdit(dialog);
    next->setObjectName(u"newPasswordEdit"_s);
    auto *confirmation = new QLineEdit(dialog);
    confirmation->setObjectName(u"confirmPasswordEdit"_s);
    // One eye for all three: they are masked and shown together.
    const auto follow = [next, confirmation](bool revealed) {
        const auto mode = revealed ? QLineEdit::Normal : QLineEdit::Password;
        next->setEchoMode(mode);
        confirmation->setEchoMode(mode);
    };
    // The two plain fields start masked, before the eye is first toggled.
    follow(false);
    // The dialog is the connection's context, so the connection ends when the dialog is destroyed.
    QObject::connect(current, &PasswordField::revealedChanged, dialog, follow);
    const struct {
        QString label;
        QLineEdit *field;
    } rows[] = {
        {t(u"Password atual"_s, u"Current password"_s), current},
        {t(u"Nova password"_s, u"New password"_s), next},
        {t(u"Confirmar nova password"_s, u"Confirm new password"_s), confirmation},
    };
    for (const auto &row : rows) {
        auto *label = new QLabel(row.label, dialog);
        // The buddy lets the label's mnemonic move focus to its field.
        label->setBuddy(row.field);
        layout->addWidget(label);
        layout->addWidget(row.field);
    }
    // Only advice; the dialog itself checks neither length nor matching.
    auto *tip = new QLabel(t(u"Dica: usa pelo menos 8 caracteres."_s, u"Tip: use at least 8 characters."_s), dialog);
    tip->setProperty("role", u"muted"_s);
    layout->addWidget(tip);

    auto *cancel = textButton(t(u"Cancelar"_s, u"Cancel"_s), dialog);
    cancel->setObjectName(u"changePasswordCancelButton"_s);
    auto *save = new QPushButton(t(u"Guardar"_s, u"Save"_s), dialog);
    save->setObjectName(u"changePasswordSaveButton"_s);
    save->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(save, &QPushButton::clicked, dialog, &QDialog::accept);
    current->setFocus();

    // The dialog can be destroyed while it is awaited, for instance with its parent; the guard
    // then makes this return nullopt without touching it.
    QPointer<QDialog> guard(dialog);
    const int result = co_await openAndAwait(dialog);
    if (!guard)
        co_return std::nullopt;
    // The fields are read before deleteLater(), while the dialog still exists.
    PasswordChange change{current->text(), next->text(), confirmation->text()};
    guard->deleteLater();
    // The dialog is disposed of in both outcomes; a cancel returns nullopt whatever the fields
    // hold.
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return change;
}

QCoro::Task<bool> showActionWarningDialog(QWidget *screen, DesktopServices &desktop, bool isPt)
{
    // Any false isPt gives English.
    const AppLang lang = isPt ? AppLang::pt : AppLang::en;
    ConfirmRequest ask;
    ask.title = _t(lang, u"Eliminar conta"_s, u"Delete account"_s);
    ask.text = _t(lang,
                  u"Isto vai criar um pedido de eliminação da tua conta. Após a confirmação, recomendamos exportar/backups "
                  "antes de avançar. Queres continuar?"_s,
                  u"This will create a request to delete your account. We recommend exporting/backups before proceeding. "
                  "Continue?"_s);
    ask.cancelText = _t(lang, u"Cancelar"_s, u"Cancel"_s);
    ask.confirmText = _t(lang, u"Continuar"_s, u"Continue"_s);
    ask.destructive = true;
    // Answers what the desktop confirm dialog returns, true to go on.
    co_return co_await desktop.confirm(screen, ask);
}

QCoro::Task<> showLegalDocument(QWidget *parent, AppLang lang, Theme *theme, QString title, QString markdown)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(u"legalDocumentDialog"_s);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->resize(720, 560);
    dialog->setMinimumWidth(720);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(24, 20, 24, 16);
    auto *heading = new QLabel(title, dialog);
    heading->setObjectName(u"legalDocumentTitle"_s);
    heading->setProperty("role", u"dialogTitle"_s);
    layout->addWidget(heading);

    // Without a theme the view falls back to black text, blue links and gray quote bars.
    const QColor text = theme ? theme->color(ColorRole::onSurface) : QColor(Qt::black);
    const QColor link = theme ? theme->color(ColorRole::primary) : QColor(Qt::blue);
    const QColor bar = theme ? theme->color(ColorRole::outline) : QColor(Qt::gray);
    auto *view = new LegalTextView(bar, dialog);
    view->setObjectName(u"legalDocumentText"_s);
    // Links are neither followed nor opened externally; a click opens nothing.
    view->setOpenLinks(false);
    view->setOpenExternalLinks(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The document's default style sheet colours the links, and it is set before setMarkdown so
    // that it applies to the content.
    view->document()->setDefaultStyleSheet(u"a { color: %1; }"_s.arg(link.name()));
    QPalette p = view->palette();
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Link, link);
    view->setPalette(p);
    view->setMarkdown(markdown);
    // Stretch 1 lets the text take all the height the title and button row leave.
    layout->addWidget(view, 1);

    auto *close = new QPushButton(_t(lang, u"Fechar"_s, u"Close"_s), dialog);
    close->setObjectName(u"legalDocumentCloseButton"_s);
    close->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);

    QPointer<QDialog> guard(dialog);
    // The only way to close is accept or the window's close, so the result is not needed.
    co_await openAndAwait(dialog);
    // Disposed of only if it still exists after the await.
    if (guard)
        guard->deleteLater();
}

} // namespace lumedra
