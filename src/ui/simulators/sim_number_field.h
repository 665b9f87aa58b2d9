// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/common/app_lang.h"

#include <QString>
#include <QStringView>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace lumedra {

/**
 * A number field of the simulators: a caption, the line edit (named as the field), an optional
 * note under it, and an error line ("<name>Error") that says why typed text was not taken.
 * Text the parser refuses changes nothing: the page keeps its last good value and the line
 * shows why until the text reads again or typing ends.
 */
class SimNumberField final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimNumberField)

public:
    /// Reads typed text; nothing means "not a number".
    using Parser = std::function<std::optional<double>(QStringView)>;

    /// @p digitsOnly limits typing (and pasting) to digits, "." and ",".
    SimNumberField(const QString &name, Parser parser, bool digitsOnly, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }
    void setCaption(const QString &caption);
    void setNote(const QString &note);
    void setPlaceholder(const QString &text);
    void setLang(AppLang lang);
    void setReadOnly(bool readOnly);

    /// Shows @p text, unless the user is typing in the field and @p force is false.
    void showText(const QString &text, bool force = false);
    /// The error line's text, empty when the typed text was taken.
    QString error() const;

Q_SIGNALS:
    /// The user typed @p text, which reads as @p value.
    void valueTyped(double value, const QString &text);
    /// Typing ended (focus left, Return); the page shows its value again.
    void editingDone();

private:
    void onTextEdited(const QString &text);
    void setError(const QString &badText);

    QLineEdit *m_edit;
    QLabel *m_caption;
    QLabel *m_note;
    QLabel *m_error;
    Parser m_parser;
    AppLang m_lang = AppLang::pt;
    QString m_badText;
};

} // namespace lumedra
