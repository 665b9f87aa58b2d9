// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/files/folder_rules.h"

#include "core/files/atomic_write.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

bool isForbidden(QChar c)
{
    // Control characters below 32, plus the nine characters Windows refuses in names.
    return c.unicode() < 32 || QStringView(u"<>:\"/\\|?*").contains(c);
}

bool isSeparator(QChar c)
{
    // Both separators count on every system, because a setting may come from either kind of
    // system.
    return c == u'/' || c == u'\\';
}

/// Joins with the system separator, never doubling one.
QString joinPath(const QString &a, const QString &b)
{
    // With an empty first part, b is returned as it stands, so a relative b stays relative.
    if (a.isEmpty())
        return b;
    if (isSeparator(a.back()))
        return a + b;
    return a + QDir::separator() + b;
}

} // namespace

// Trims, then folds forbidden characters, white space and existing underscores into single "_".
// For example, "  a  b__c/ " becomes "a  b__c/", then "a_b_c_", then "a_b_c".
QString sanitizeFolderName(const QString &text, int maxLen, const QString &emptyName)
{
    const QString trimmed = text.trimmed();
    QString out;
    out.reserve(trimmed.size());
    bool lastUnderscore = false;
    for (const QChar c : trimmed) {
        const bool toUnderscore = isForbidden(c) || c.isSpace() || c == u'_';
        if (toUnderscore) {
            if (!lastUnderscore)
                out += u'_';
            lastUnderscore = true;
        } else {
            out += c;
            lastUnderscore = false;
        }
    }
    // Collapsing leaves at most one "_" at each end, for example from a leading "<".
    while (out.startsWith(u'_'))
        out.remove(0, 1);
    while (out.endsWith(u'_'))
        out.chop(1);
    // Truncating happens after the ends are stripped, so a cut can end in "_" again: "ab_cd" with
    // maxLen 3 gives "ab_".
    if (out.size() > maxLen) {
        out.truncate(maxLen);
        // Never leave half of a surrogate pair at the end of a file name.
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
    }
    // "." and ".." name the folder itself and its parent, never a folder of its own.
    if (out.isEmpty() || std::all_of(out.cbegin(), out.cend(), [](QChar c) { return c == u'.'; }))
        return emptyName;
    return out;
}

QString sanitizeEmailForWindowsName(const QString &email)
{
    return sanitizeFolderName(email.trimmed().toLower(), 80, u"unknown_user"_s);
}

QString unifyFolderSeparators(const QString &folder)
{
    QString out = folder;
    for (QChar &c : out) {
        if (isSeparator(c))
            c = QDir::separator();
    }
    // On Windows, "C:/Data\\" becomes "C:\Data". A path made only of separators becomes empty.
    while (!out.isEmpty() && isSeparator(out.back()))
        out.chop(1);
    return out;
}

QString backupFolderForUser(const QString &base, const QString &userFolderName)
{
    const QString b = unifyFolderSeparators(base.trimmed());
    // With an empty base the result is the user folder name alone, which is a relative path.
    if (b.isEmpty())
        return userFolderName;
    return b + QDir::separator() + userFolderName;
}

QString normalizeBackupBaseFolder(const QString &folder, const QString &userFolderName)
{
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty())
        return trimmed;
    const QString unified = unifyFolderSeparators(trimmed);
    const QStringList segments = unified.split(QDir::separator(), Qt::SkipEmptyParts);
    // A folder made only of separators unifies to an empty string and is returned as it is.
    if (segments.isEmpty())
        return unified;
    const qsizetype lastSep = unified.lastIndexOf(QDir::separator());
    if (segments.back().toLower() == userFolderName.toLower() && lastSep > 0)
        return unified.left(lastSep);
    return unified;
}

QString profileFolder(const QProcessEnvironment &env)
{
    // Takes the first non-empty value after trimming. A variable that holds only white space is
    // passed over.
    for (const QString &key : {u"USERPROFILE"_s, u"HOME"_s}) {
        const QString v = env.value(key).trimmed();
        if (!v.isEmpty())
            return QDir::toNativeSeparators(v);
    }
    return QDir::toNativeSeparators(QDir::currentPath());
}

QString defaultBackupFolderPath(const QProcessEnvironment &env)
{
    // joinPath keeps a profile that ends in a separator, such as "C:\", from giving a doubled one.
    return joinPath(profileFolder(env), QDir::toNativeSeparators(u"Documents/Lumedra/Backups"_s));
}

PathResult resolveExportDir(const QString &backupFolderSetting, const QString &userFolderName,
                             const QProcessEnvironment &env)
{
    const QString base = normalizeBackupBaseFolder(backupFolderSetting, userFolderName);
    // The chosen base is used only if it already exists as a folder. Only the user and "Exports"
    // folders beneath it are created.
    if (!base.isEmpty() && QFileInfo(base).isDir()) {
        const QString exports = backupFolderForUser(base, userFolderName) + QDir::separator() + u"Exports"_s;
        // If creating them fails, the call falls back without saying so. Only the fallback's error
        // ever reaches the caller.
        if (ensureFolder(exports).isEmpty())
            return {exports, {}};
    }
    // The fallback is {profile}/Documents/Lumedra/Exports/{user}, with no "Exports" folder under
    // the user folder.
    const QString fallback = backupFolderForUser(
        joinPath(profileFolder(env), QDir::toNativeSeparators(u"Documents/Lumedra/Exports"_s)), userFolderName);
    if (const QString why = ensureFolder(fallback); !why.isEmpty())
        return {{}, why};
    return {fallback, {}};
}

} // namespace lumedra
