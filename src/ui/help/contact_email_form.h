// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"
#include "core/help/contact_form.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace lumedra {

struct AppContext;
class BusyButton;

/**
 * The contact form. With the hosted service it sends the message to the "contact-email"
 * function; on the embedded store, which cannot deliver e-mail, it says so and opens the
 * operator's address in the user's e-mail program instead.
 */
class ContactEmailForm final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContactEmailForm)

public:
    ContactEmailForm(AppContext &ctx, AppLang lang, QWidget *parent = nullptr);

    void setLang(AppLang lang);
    ContactFormInput input() const;
    bool isSending() const { return m_sending; }
    /// Whether the form writes through the e-mail program (embedded store).
    bool usesMailto() const;

    /// "Enviar": the checks, then the call (or the mailto: link); does nothing while sending.
    QCoro::Task<> send();

    void applyTheme();

private:
    QLineEdit *addLine(const QString &name, int row, int column, int columnSpan = 1);
    void retranslate();
    void showErrors(const ContactFormErrors &errors);
    void reset();
    void setSending(bool sending);
    QCoro::Task<> openMailto(ContactFormInput input);

    AppContext &m_ctx;
    AppLang m_lang;
    bool m_sending = false;
    bool m_checked = false;
    QGridLayout *m_grid;
    QLabel *m_localNotice;
    QLabel *m_tipoLabel;
    QComboBox *m_tipo;
    QLineEdit *m_company, *m_nif, *m_name, *m_phone, *m_locality, *m_email, *m_subject;
    QLabel *m_messageLabel;
    QPlainTextEdit *m_message;
    QLabel *m_messageError;
    QLabel *m_note;
    BusyButton *m_send;
};

} // namespace lumedra
