// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// lumedra-cli backup inspect|decrypt|encrypt <file>: recovery of backups without the GUI.
#include "cli/cli_command.h"

#include "core/files/backup_envelope.h"
#include "core/files/backup_reader.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace lumedra::cli {

namespace {

// Decides between prompting without echo and reading a piped first line.
bool stdinIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stdin)) != 0;
#else
    return isatty(fileno(stdin)) != 0;
#endif
}

/// Turns terminal echo off for as long as it lives.
class EchoOff
{
public:
    // Clears only the echo bit of the saved mode. m_ok is true only when both reading and setting
    // the mode succeeded, so the destructor restores only a mode it changed.
    EchoOff()
    {
#ifdef _WIN32
        m_handle = GetStdHandle(STD_INPUT_HANDLE);
        if (GetConsoleMode(m_handle, &m_mode))
            m_ok = SetConsoleMode(m_handle, m_mode & ~DWORD(ENABLE_ECHO_INPUT)) != 0;
#else
        if (tcgetattr(STDIN_FILENO, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            // TCSAFLUSH drops any input typed but not yet read before echo goes off.
            m_ok = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
        }
#endif
    }
    ~EchoOff()
    {
        if (!m_ok)
            return;
#ifdef _WIN32
        SetConsoleMode(m_handle, m_mode);
#else
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
#endif
    }
    EchoOff(const EchoOff &) = delete;
    EchoOff &operator=(const EchoOff &) = delete;

private:
    bool m_ok = false;
#ifdef _WIN32
    HANDLE m_handle = nullptr;
    DWORD m_mode = 0;
#else
    termios m_saved{};
#endif
};

// Returns nothing at end of input. A trailing '\r' from CRLF input is removed, so "secret\r" gives
// "secret".
std::optional<QString> readLine()
{
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

/// The password: asked without echo on a terminal, else the first line of standard input.
std::optional<QString> askPassword(CliIo &io, const QString &prompt)
{
    // With piped input there is no prompt, and the first line is the password.
    if (!stdinIsTerminal())
        return readLine();
    io.err << prompt << Qt::flush;
    std::optional<QString> answer;
    {
        // The scope ends EchoOff, restoring echo, before the newline below is written.
        EchoOff quiet;
        answer = readLine();
    }
    // The user's Enter was not echoed, so this newline moves the terminal to the next line.
    io.err << '\n' << Qt::flush;
    return answer;
}

// Exit code 1 by default; usage errors pass 2.
int fail(CliIo &io, const QString &message, int code = 1)
{
    io.err << "lumedra-cli backup: " << message << '\n';
    return code;
}

std::optional<QByteArray> readFile(CliIo &io, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(io, u"cannot read "_s + path + u": "_s + file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

// Asks for a password only when the file is protected, and rejects an empty one. It then reads the
// contents and prints a summary to standard output.
int inspect(CliIo &io, const QString &path, const QByteArray &text)
{
    const BackupFileOpen opened = openBackupFile(text, AppLang::en);
    if (!opened.ok())
        return fail(io, opened.error);
    // Starts as the opened file, so an unprotected backup goes straight to reading its contents.
    BackupFileOpen plain = opened;
    if (opened.isProtected) {
        const auto password = askPassword(io, u"Password: "_s);
        if (!password || password->isEmpty())
            return fail(io, u"Missing password."_s);
        plain = decryptBackupFile(text, *password, AppLang::en);
        if (!plain.ok())
            return fail(io, plain.error);
    }
    const BackupContentsResult read = readBackupContents(plain.root, AppLang::en);
    if (!read.ok())
        return fail(io, read.error);
    const BackupContents &c = read.contents;
    QStringList years;
    for (const int y : c.years)
        years.append(QString::number(y));
    io.out << "File: " << QFileInfo(path).fileName() << '\n'
           << "Protected: " << (opened.isProtected ? "yes" : "no") << '\n'
           << "Schema: " << c.schema << '\n'
           << "Exported at: " << (c.exportedAt.isEmpty() ? u"unknown"_s : c.exportedAt) << '\n'
           << "Mode: " << c.mode << '\n'
           << "Since: " << (c.since.isEmpty() ? u"-"_s : c.since) << '\n'
           << "Years included: " << (years.isEmpty() ? u"—"_s : years.join(u", "_s)) << '\n'
           << "Clients in backup: " << c.clientes.size() << '\n';
    return 0;
}

// Writes the decrypted bytes to standard output exactly as decrypted, with a newline added only
// when they do not already end with one.
int decrypt(CliIo &io, const QByteArray &text)
{
    const BackupFileOpen opened = openBackupFile(text, AppLang::en);
    if (!opened.ok())
        return fail(io, opened.error);
    if (!opened.isProtected)
        return fail(io, u"the file is not an encrypted backup"_s);
    const auto password = askPassword(io, u"Password: "_s);
    if (!password || password->isEmpty())
        return fail(io, u"Missing password."_s);
    const EnvelopeResult plain = decryptJsonEnvelopeToPlaintext(text, *password);
    if (!plain.ok())
        return fail(io, plain.error);
    // A wrong key can, rarely, unpad cleanly; what comes out must still be a backup object.
    const auto root = parseJson(plain.bytes);
    if (!root || !root->is_object())
        return fail(io, u"Failed to read decrypted backup."_s);
    io.out << QString::fromUtf8(plain.bytes);
    if (!plain.bytes.endsWith('\n'))
        io.out << '\n';
    return 0;
}

// Refuses a file that is already protected. On a terminal the password is asked twice and must
// match; piped input gives a single line.
int encrypt(CliIo &io, const QByteArray &text)
{
    const BackupFileOpen opened = openBackupFile(text, AppLang::en);
    if (!opened.ok())
        return fail(io, opened.error);
    if (opened.isProtected)
        return fail(io, u"the file is already encrypted"_s);
    const auto password = askPassword(io, u"New password: "_s);
    if (!password || password->isEmpty())
        return fail(io, u"Missing password."_s);
    if (stdinIsTerminal()) {
        const auto again = askPassword(io, u"Repeat password: "_s);
        if (!again || *again != *password)
            return fail(io, u"the passwords do not match"_s);
    }
    const EnvelopeResult env = encryptJsonEnvelopeFromPlaintext(*password, text);
    if (!env.ok())
        return fail(io, env.error);
    io.out << QString::fromUtf8(env.bytes) << '\n';
    return 0;
}

} // namespace

// Needs exactly an action and a file, or exits with 2. A file that cannot be read exits with 1;
// readFile has already written the message.
int runBackupCommand(const QStringList &args, CliIo &io)
{
    if (args.size() != 2 || !QStringList{u"inspect"_s, u"decrypt"_s, u"encrypt"_s}.contains(args.at(0)))
        return fail(io, u"usage: lumedra-cli backup inspect|decrypt|encrypt <file>"_s, 2);
    const QString &action = args.at(0);
    const auto text = readFile(io, args.at(1));
    if (!text)
        return 1;
    if (action == u"inspect")
        return inspect(io, args.at(1), *text);
    if (action == u"decrypt")
        return decrypt(io, *text);
    return encrypt(io, *text);
}

} // namespace lumedra::cli
