// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/report_export.h"

#include "core/files/atomic_write.h"
#include "core/files/folder_rules.h"
#include "core/files/simple_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

ExportIdentity ExportIdentity::make(const QString &email, const QString &ownerEmail)
{
    ExportIdentity id;
    id.email = email.trimmed();
    const QString owner = ownerEmail.trimmed();
    // Both sides are trimmed. An empty e-mail or an empty owner address never counts as the owner,
    // so nobody is the owner while no owner is configured.
    id.isOwner = !id.email.isEmpty() && !owner.isEmpty() && id.email.compare(owner, Qt::CaseInsensitive) == 0;
    return id;
}

QString ExportIdentity::authorLine() const
{
    return email.isEmpty() ? u"Autor: (não autenticado)"_s : u"Autor: "_s + email;
}

QString ExportIdentity::authorTag() const
{
    QString tag = email.trimmed().toLower();
    if (tag.isEmpty())
        return u"autor_desconhecido"_s;
    tag.replace(u'@', u"_at_"_s);
    tag.replace(u'.', u'_');
    // Built once and reused. Each run of other characters, such as "+" or a non-ASCII letter,
    // becomes a single "_".
    static const QRegularExpression others(u"[^a-z0-9_]+"_s);
    tag.replace(others, u"_"_s);
    return tag;
}

QString defaultExportDir(const QProcessEnvironment &env)
{
    const QString base = profileFolder(env);
    // Falls back to the current folder when the profile path is empty.
    if (base.isEmpty())
        return QDir::toNativeSeparators(QDir::currentPath());
    const QDir dir(base);
    // "Documents" must exist and be a folder; a file of that name does not count.
    const QString rel = dir.exists(u"Documents"_s) && QFileInfo(dir.filePath(u"Documents"_s)).isDir()
        ? u"Documents/Lumedra/Diagnosticos"_s
        : u"Lumedra/Diagnosticos"_s;
    return QDir::toNativeSeparators(dir.filePath(rel));
}

QString reportFileName(const QString &name, const ExportIdentity &identity)
{
    if (identity.isOwner)
        return name;
    QString out = name;
    // Replaces every occurrence regardless of case: "Lumedra_diag.txt" becomes
    // "relatorio_diag.txt".
    out.replace(u"lumedra"_s, u"relatorio"_s, Qt::CaseInsensitive);
    return out;
}

namespace {

// Every failure comes back as nullopt, and the reason is dropped.
std::optional<QString> saveReport(const QString &name, const QByteArray &bytes, const ExportIdentity &identity,
                                  const QString &folder)
{
    // The check runs on the name after renaming, which is the name that is actually written.
    const QString fileName = reportFileName(name, identity);
    // The name is a bare file name; a separator or parent step would leave the folder.
    if (fileName.isEmpty() || fileName.contains(u'/') || fileName.contains(u'\\') || fileName == u".."_s
        || fileName == u"."_s)
        return std::nullopt;
    if (!ensureFolder(folder).isEmpty())
        return std::nullopt;
    const QString path = QDir(folder).filePath(fileName);
    // An atomic write, so an existing report of the same name is replaced.
    if (!writeFileAtomically(path, bytes).isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(path);
}

} // namespace

std::optional<QString> saveTxtReport(const QString &name, const QString &text, const ExportIdentity &identity,
                                      const QString &folder)
{
    // The owner's text is saved unchanged, with no author line.
    const QString content = identity.isOwner ? text : identity.authorLine() + u"\n\n"_s + text;
    return saveReport(name, content.toUtf8(), identity, folder);
}

std::optional<QString> savePdfReport(const QString &name, const QString &text, const ExportIdentity &identity,
                                      const QString &folder)
{
    const QString first = identity.isOwner ? u"Lumedra — Financial Management"_s : identity.authorLine();
    // The first line and the blank line count toward the PDF's 60-line limit, which leaves 58
    // lines for the text.
    return saveReport(name, simplePdfFromText(first + u"\n\n"_s + text), identity, folder);
}

} // namespace lumedra
