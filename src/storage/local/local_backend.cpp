// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "storage/local/local_backend.h"

#include "core/common/app_folders.h"

#include "core/common/iso8601.h"
#include "storage/background_work.h"
#include "storage/local/local_schema.h"
#include "storage/local/password_hash.h"
#include "storage/local/sqlite_database.h"

#include <sqlite3.h>

#include <QCoro/QCoroSignal>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

/**
 * The store holds every client, the password hashes and a kept session: its files are for the
 * owner alone (0600), also when an earlier build made them readable, and so is a folder made
 * for it (0700) or the program's own data folder. A new file is made 0600 before SQLite opens
 * it, and SQLite gives its journal files the same mode.
 */
void keepOwnerOnly(const QString &databasePath, bool folderIsOurs)
{
    // Read and write for the owner only (0600); the folder adds ExeOwner below so it can still be
    // entered (0700).
    constexpr auto ownerFile = QFile::ReadOwner | QFile::WriteOwner;
    const QString folder = QFileInfo(databasePath).absolutePath();
    // A folder that already existed and was not made by this call keeps its mode, unless it is the
    // program's own data folder.
    if (folderIsOurs || folder == QDir(appFolder(AppFolder::data)).absolutePath())
        QFile::setPermissions(folder, ownerFile | QFile::ExeOwner);
    // An empty file is made first so that SQLite opens an existing file whose mode the loop below
    // has already narrowed; NewOnly makes the open fail rather than truncate if the file appeared
    // in the meantime.
    if (!QFileInfo::exists(databasePath)) {
        QFile created(databasePath);
        if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            created.close();
    }
    // The empty suffix is the database itself; the others are SQLite's side files, narrowed only
    // when present, such as a -wal left by an earlier run.
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = databasePath + QLatin1StringView(suffix);
        if (QFileInfo::exists(file))
            QFile::setPermissions(file, ownerFile);
    }
}

} // namespace

namespace {

QString randomToken()
{
    // The system's generator (the kernel's) rather than OpenSSL's: restoring a kept session
    // then does not start OpenSSL's whole provider set on the way to the first frame.
    QByteArray bytes(32, Qt::Uninitialized);
    // The 32 bytes are filled as eight 32-bit words, which needs the byte count to be a multiple
    // of 4.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    // Base64 of 32 bytes without padding is 43 URL-safe characters (256 bits / 6 rounded up).
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString tokenHash(const QString &token)
{
    // Only this 64-character SHA-256 hex digest of a refresh token is stored, so auth_sessions is
    // looked up by hash and never holds the token text itself.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString quoted(const QString &identifier)
{
    // Doubling each quote keeps a name with a quote in it as one identifier, e.g. a"b becomes
    // "a""b".
    QString escaped = identifier;
    escaped.replace(u'"', u"\"\""_s);
    return u'"' + escaped + u'"';
}

BackendError localModeError(const QString &what)
{
    // The %1 placeholder appears in both halves of the message, and arg() fills every occurrence.
    return BackendError(501, u"local_mode"_s,
                        u"Indisponível no modo local: %1. / Not available in local mode: %1."_s.arg(what));
}

BackendError invalidCredentials()
{
    return BackendError(400, u"invalid_credentials"_s, u"Invalid login credentials"_s);
}

BackendError refreshTokenNotFound()
{
    return BackendError(400, u"refresh_token_not_found"_s,
                        u"Invalid Refresh Token: Refresh Token Not Found"_s);
}

BackendError rlsViolation(const QString &table)
{
    return BackendError(403, u"42501"_s,
                        u"new row violates row-level security policy for table \"%1\""_s.arg(table));
}

/// SQLite's failure in the words the hosted service uses for the same fault, so callers that
/// look for words ("on conflict", "unique constraint", "relation") behave the same on both.
BackendError mapFailure(const SqliteFailure &failure, const QString &table)
{
    // An extended result code keeps its primary code in the low byte, so e.g. SQLITE_BUSY_SNAPSHOT
    // masks to SQLITE_BUSY and is answered below as plain busy.
    const int primary = failure.code & 0xff;
    const QString lower = failure.message.toLower();
    // These faults are told apart by SQLite's message words, checked before any code, so they win
    // over the code-based cases below.
    if (lower.contains(u"on conflict clause does not match"_s)) {
        return BackendError(400, u"42P10"_s,
                            u"there is no unique or exclusion constraint matching the ON CONFLICT specification"_s,
                            failure.message);
    }
    if (lower.contains(u"no such table"_s)) {
        return BackendError(404, u"42P01"_s, u"relation \"public.%1\" does not exist"_s.arg(table),
                            failure.message);
    }
    if (lower.contains(u"no such column"_s))
        return BackendError(400, u"42703"_s, failure.message);
    // The switch compares full extended codes, so only these three constraint kinds get their own
    // answer; other constraint failures fall through to the 500 at the end.
    switch (failure.code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return BackendError(409, u"23505"_s,
                            u"duplicate key value violates unique constraint \"%1_key\""_s.arg(table),
                            failure.message);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return BackendError(409, u"23503"_s,
                            u"insert or update on table \"%1\" violates foreign key constraint"_s.arg(table),
                            failure.message);
    case SQLITE_CONSTRAINT_NOTNULL:
        return BackendError(400, u"23502"_s,
                            u"null value violates not-null constraint of relation \"%1\""_s.arg(table),
                            failure.message);
    default:
        break;
    }
    // Both busy and locked, with any extended variant, become 503 with SQLite's own message
    // appended.
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        return BackendError(503, u"55P03"_s,
                            u"The local database is busy (another copy of the program?): %1"_s.arg(failure.message));
    }
    return BackendError(500, u"XX000"_s, u"Local database error: %1"_s.arg(failure.message));
}

SqlValue timestampValue(const QDateTime &time)
{
    return toIsoString(time.toUTC());
}

/**
 * A short list of whole numbers as the writer stores it ("[2025,2026]"), read as the JSON
 * reader reads it (unsigned, having no sign) without starting the reader, which costs more
 * than the rest of a client's row. Nothing for any other text.
 */
std::optional<Json> smallIntegerArray(std::string_view text)
{
    // At least "[]" is needed; an empty pair gives an empty array straight away.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']')
        return std::nullopt;
    Json out(Json::value_t::array); // Json::array() would walk an empty initializer list first
    if (text.size() == 2)
        return out;
    auto &items = out.get_ref<Json::array_t &>();
    // One slot per comma plus one, e.g. "[1,2,3]" has two commas and reserves three.
    items.reserve(std::size_t(std::count(text.begin(), text.end(), ',')) + 1);
    // Trace for "[2025,2026]" (11 characters): digits at 1..4 give 2025, text[5] is a comma so i
    // becomes 6, digits give 2026, text[10] is ']' and 10 + 1 == 11, so both numbers are returned.
    std::size_t i = 1;
    for (;;) {
        const std::size_t start = i;
        std::uint64_t value = 0;
        // The check above guarantees a final ']', which is not a digit, so the scan cannot run
        // past the end.
        for (; text[i] >= '0' && text[i] <= '9'; ++i) // stops at the closing bracket at the latest
            value = value * 10 + std::uint64_t(text[i] - '0');
        const std::size_t digits = i - start;
        // No sign, no leading zero (not JSON) and well inside 64 bits; anything else is read
        // by the full reader.
        if (digits == 0 || digits > 18 || (digits > 1 && text[start] == '0'))
            return std::nullopt;
        items.emplace_back(value);
        if (text[i] == ']')
            return i + 1 == text.size() ? std::optional<Json>(std::move(out)) : std::nullopt;
        if (text[i] != ',')
            return std::nullopt;
        ++i;
    }
}

} // namespace

// ------------------------------------------------------------------------------------------
// The database: schema cache and request evaluation.

class LocalBackend::Db
{
public:
    /// How values of a column are bound, from its declared type.
    enum class Kind { Json, Integer, Timestamp, Text };
    // One column as read from the database file, with its name converted once into the forms the
    // payload and the SQL text need.
    struct Column {
        QString name;
        QString type;
        // Columns whose declared type matches no rule in loadSchema stay Text.
        Kind kind = Kind::Text;
        std::string key;   ///< the name as a JSON member
        QString sqlName;  ///< the name quoted for SQL
    };
    // A table as the requests see it: its rule from LocalSchema joined to its actual columns; only
    // tables that have their owner column get one.
    struct Table {
        LocalSchema::TableRule rule;
        QList<Column> columns;
        // Column names in key order, used as the default upsert target.
        QStringList primaryKey;
        QString sqlName;       ///< the table name quoted for SQL
        std::string ownerKey;   ///< the owner column as a JSON member

        const Column *find(const QString &name) const
        {
            for (const Column &c : columns) {
                if (c.name == name)
                    return &c;
            }
            return nullptr;
        }
        /// The column of a payload member, without converting the key.
        const Column *findKey(std::string_view key) const
        {
            for (const Column &c : columns) {
                if (c.key == key)
                    return &c;
            }
            return nullptr;
        }
        bool has(const QString &name) const { return find(name) != nullptr; }
    };

    explicit Db(const QString &path)
        : sql(path)
    {
        sql.exec(u"PRAGMA journal_mode=WAL"_s);
        // A commit survives any crash of the program without waiting for the disk; what only
        // an OS crash or power cut could undo is bounded by the timed flush (the file itself
        // is never left corrupt).
        sql.exec(u"PRAGMA synchronous=NORMAL"_s);
        // The system keeps the file's pages cached anyway; a small cache of our own keeps the
        // one full read of the per-year tables after sign-in from holding 2 MiB all session.
        sql.exec(u"PRAGMA cache_size=-128"_s);
        // Off while the schema steps run (a step may make a referenced table again; with the
        // keys on, dropping the old one would cascade into every row that references it).
        sql.exec(u"PRAGMA foreign_keys=OFF"_s);
        migrate();
        // Foreign keys are enforced only from here on, for every request and account statement.
        sql.exec(u"PRAGMA foreign_keys=ON"_s);
        loadSchema();
    }

    // The connection, used by the request path here and directly by the account and session code
    // of LocalBackend.
    SqliteDatabase sql;
    // Open tables by rule name; a rule whose table is missing or lacks the owner column has no
    // entry here.
    QHash<QString, Table> tables;

    Json run(const TableRequest &request, const QString &uid, const QDateTime &now);

private:
    void migrate();
    void loadSchema();
    const Table &table(const QString &name) const;
    void checkGranted(const Table &t, const TableRequest &r) const;
    const Column &column(const Table &t, const QString &name) const;
    QList<const Column *> selectList(const Table &t, const QString &columns) const;
    SqlValue toSql(const Table &t, const Column &c, const Json &value) const;
    QString whereClause(const Table &t, const TableRequest &r, const QString &uid,
                        QList<SqlValue> &binds) const;
    // Three parallel lists, one entry per column to write; defaulted marks values filled in by the
    // back end rather than sent by the caller.
    struct PreparedRow {
        QList<const Column *> columns;
        QList<SqlValue> values;
        QList<bool> defaulted;
    };
    PreparedRow prepareRow(const Table &t, const Json &row, const QString &uid, const QDateTime &now,
                           bool insert) const;
    static QString returningClause(const QList<const Column *> &cols);
    /// The rows @p statement answers, or, with @p eachRow, none: each goes there as it is read.
    Json collect(SqliteStatement &statement, const QList<const Column *> &cols,
                 const std::function<void(Json &&)> &eachRow = {}) const;
    /// A column of the current row as the hosted service answers it (JSON columns parsed).
    static Json columnValue(sqlite3_stmt *statement, int index, bool json);
    QList<const Json *> rowsOf(const Json &payload) const;
};

void LocalBackend::Db::migrate()
{
    // Creating meta, running the steps, the foreign-key check and writing the version all share
    // one transaction, committed only at the end.
    SqliteDatabase::Transaction tx(sql);
    sql.exec(u"CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"_s);
    // No schema_version row means a new file, and every step runs from step 0.
    int version = 0;
    {
        SqliteStatement read(sql.handle(), u"SELECT value FROM meta WHERE key = 'schema_version'"_s);
        if (read.step()) {
            // The version is written as text but read back from either text or integer storage.
            const SqlValue v = read.column(0);
            if (const auto *text = std::get_if<QString>(&v))
                version = text->toInt();
            else if (const auto *number = std::get_if<qint64>(&v))
                version = int(*number);
        }
    }
    const QStringList &steps = LocalSchema::migrationSteps();
    // A file that records more steps than this build knows is refused rather than opened.
    if (version > steps.size()) {
        throw BackendError(500, u"schema_too_new"_s,
                           u"The local database was written by a newer version of the program (schema %1)."_s
                               .arg(version));
    }
    // Steps run from the stored version, e.g. version 3 with 5 steps runs steps[3] and steps[4]
    // and then records 5.
    for (int step = version; step < steps.size(); ++step)
        sql.exec(steps[step]);
    if (version != steps.size()) {
        // foreign_key_check answers one row per broken reference, so any row at all fails the
        // migration before the version is written.
        SqliteStatement check(sql.handle(), u"PRAGMA foreign_key_check"_s);
        if (check.step())
            throw BackendError(500, u"local_migration_failed"_s,
                               u"The local database could not be brought up to date: a row no longer has its client."_s);
    }
    if (version != steps.size()) {
        // Written only when steps actually ran, so an up-to-date file gets no write at open.
        SqliteStatement write(sql.handle(),
                              u"INSERT INTO meta (key, value) VALUES ('schema_version', ?) "
                              "ON CONFLICT (key) DO UPDATE SET value = excluded.value"_s);
        write.bind(1, QString::number(steps.size()));
        write.step();
    }
    tx.commit();
}

void LocalBackend::Db::loadSchema()
{
    tables.clear();
    // Tables are learned from the file, not from the rules alone, so a column added by a migration
    // is known without further code here.
    for (const LocalSchema::TableRule &rule : LocalSchema::tables()) {
        Table t;
        t.rule = rule;
        SqliteStatement info(sql.handle(), u"PRAGMA table_info(%1)"_s.arg(quoted(rule.name)));
        QList<QPair<int, QString>> pk;
        while (info.step()) {
            Column c;
            // table_info answers cid, name, type, notnull, default and pk position, so indexes 1,
            // 2 and 5 are the name, declared type and key position.
            c.name = std::get<QString>(info.column(1));
            const SqlValue type = info.column(2);
            // A column without a declared type reads as a non-text value and gets an empty type,
            // and so Kind::Text.
            c.type = std::holds_alternative<QString>(type) ? std::get<QString>(type).toUpper() : QString();
            // The JSON type is compared before the INT test and the timestamp type is compared
            // exactly, so e.g. BIGINT and INTEGER both become Integer.
            if (c.type == LocalSchema::jsonType)
                c.kind = Kind::Json;
            else if (c.type.contains(u"INT"_s))
                c.kind = Kind::Integer;
            else if (c.type == LocalSchema::timestampType)
                c.kind = Kind::Timestamp;
            c.key = toStd(c.name);
            c.sqlName = quoted(c.name);
            const SqlValue pkIndex = info.column(5);
            // The key position is 1-based and 0 for columns outside the key.
            if (const auto *n = std::get_if<qint64>(&pkIndex); n && *n > 0)
                pk.append({int(*n), c.name});
            t.columns.append(c);
        }
        // A table without its owner column could not be scoped; it stays closed.
        if (t.columns.isEmpty() || !t.has(rule.ownerColumn))
            continue;
        // Sorting by position gives the key's own order, e.g. b at position 2 and a at position 1
        // yield a, b whatever order table_info listed them in.
        std::sort(pk.begin(), pk.end());
        for (const auto &p : pk)
            t.primaryKey.append(p.second);
        t.sqlName = quoted(rule.name);
        t.ownerKey = toStd(rule.ownerColumn);
        tables.insert(rule.name, t);
    }
}

const LocalBackend::Db::Table &LocalBackend::Db::table(const QString &name) const
{
    // A table left closed by loadSchema answers exactly like one that does not exist.
    const auto it = tables.constFind(name);
    if (it == tables.constEnd())
        throw BackendError(404, u"42P01"_s, u"relation \"public.%1\" does not exist"_s.arg(name));
    return *it;
}

const LocalBackend::Db::Column &LocalBackend::Db::column(const Table &t, const QString &name) const
{
    // Names arrive with the spaces left by splitting on commas, so they are trimmed before the
    // lookup and in the message.
    const Column *c = t.find(name.trimmed());
    if (!c) {
        throw BackendError(400, u"42703"_s,
                           u"column %1.%2 does not exist"_s.arg(t.rule.name, name.trimmed()));
    }
    return *c;
}

QList<const LocalBackend::Db::Column *> LocalBackend::Db::selectList(const Table &t,
                                                                    const QString &columns) const
{
    QList<const Column *> out;
    const QString trimmed = columns.trimmed();
    // An empty list means every column; "*" can be mixed with names, e.g. "id,*" lists id twice,
    // which collect() then handles.
    for (const QString &part : trimmed.isEmpty() ? QStringList{u"*"_s} : trimmed.split(u',')) {
        const QString name = part.trimmed();
        if (name == u"*") {
            for (const Column &c : t.columns)
                out.append(&c);
        } else {
            out.append(&column(t, name));
        }
    }
    return out;
}

SqlValue LocalBackend::Db::toSql(const Table &t, const Column &c, const Json &value) const
{
    // JSON null becomes SQL NULL for every kind of column.
    if (value.is_null())
        return std::monostate{};
    if (c.kind == Kind::Json)
        return dumpJson(value); // UTF-8 as it goes into the file, without a detour through QString
    const auto invalid = [&](const QString &typeName) {
        return BackendError(400, u"22P02"_s,
                            u"invalid input syntax for type %1: \"%2\" (column %3.%4)"_s
                                .arg(typeName, value.is_string() ? toQ(value.get_ref<const std::string &>())
                                                                 : toQ(value.dump()),
                                     t.rule.name, c.name));
    };
    if (c.kind == Kind::Integer) {
        // Integral JSON numbers are taken through int64; for an unsigned value above the int64
        // range the result is whatever that conversion gives.
        if (value.is_number_integer())
            return qint64(value.get<std::int64_t>());
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // The cast is defined only inside the range: NaN, infinities and 2^63 and beyond fail
            // here instead of becoming whatever the machine makes of them.
            constexpr double kTwo63 = 9223372036854775808.0;
            // E.g. 3.0 becomes 3, while 2.5, 1e19 and NaN fail with 22P02.
            if (std::isfinite(d) && d >= -kTwo63 && d < kTwo63 && d == std::trunc(d))
                return qint64(d);
            throw invalid(u"integer"_s);
        }
        if (value.is_string()) {
            bool ok = false;
            // A string number is trimmed first, so " 42 " binds 42 while "4x2" fails.
            const qint64 n = toQ(value.get_ref<const std::string &>()).trimmed().toLongLong(&ok);
            if (ok)
                return n;
        }
        throw invalid(u"integer"_s);
    }
    if (c.kind == Kind::Timestamp) {
        if (value.is_string()) {
            // An ISO text is normalised to UTC before it is stored, so all stored times compare as
            // text in one zone.
            if (auto time = parseIsoDateTime(toQ(value.get_ref<const std::string &>()))) {
                // A time without a zone is read as UTC, as the hosted database does.
                if (time->timeSpec() == Qt::LocalTime)
                    time = QDateTime(time->date(), time->time(), Qt::UTC);
                return timestampValue(*time);
            }
        }
        throw invalid(u"timestamp with time zone"_s);
    }
    // A text column takes strings as they are, and numbers and booleans as their JSON text, e.g.
    // 1.5 as "1.5" and true as "true"; arrays and objects fail.
    if (value.is_string())
        return toQ(value.get_ref<const std::string &>());
    if (value.is_number_integer() || value.is_number_float() || value.is_boolean())
        return toQ(value.dump());
    throw invalid(u"text"_s);
}

QString LocalBackend::Db::whereClause(const Table &t, const TableRequest &r, const QString &uid,
                                      QList<SqlValue> &binds) const
{
    // The owner condition comes first and always: the scoping row-level security gives.
    QString where = quoted(t.rule.ownerColumn) + u" = ?"_s;
    // The uid is always bind 1, so every filter bind follows in the filters' order.
    binds.append(uid);
    for (const TableFilter &f : r.filters) {
        const Column &c = column(t, f.column);
        // JSON columns cannot be filtered at all, with either operator.
        if (c.kind == Kind::Json) {
            throw BackendError(400, u"42883"_s,
                               u"operator does not exist: jsonb = unknown (column %1)"_s.arg(c.name));
        }
        if (!f.value.is_null() && !f.value.is_primitive())
            throw BackendError(400, u"PGRST100"_s, u"filter values must be scalars"_s);
        where += u" AND "_s + c.sqlName + (f.op == TableFilter::Op::Eq ? u" = ?"_s : u" >= ?"_s);
        binds.append(toSql(t, c, f.value));
    }
    return where;
}

QList<const Json *> LocalBackend::Db::rowsOf(const Json &payload) const
{
    QList<const Json *> rows;
    // One object is one row; an empty array gives no rows and so no statement runs.
    if (payload.is_object()) {
        rows.append(&payload);
    } else if (payload.is_array()) {
        for (const Json &row : payload) {
            if (!row.is_object())
                throw BackendError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
            rows.append(&row);
        }
    } else {
        throw BackendError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
    }
    return rows;
}

LocalBackend::Db::PreparedRow LocalBackend::Db::prepareRow(const Table &t, const Json &row,
                                                          const QString &uid, const QDateTime &now,
                                                          bool insert) const
{
    PreparedRow out;
    bool hasOwner = false;
    bool hasCreated = false;
    // Every member of the payload must name a real column; an unknown key fails the whole request
    // before anything is written.
    for (auto it = row.begin(); it != row.end(); ++it) {
        const std::string &key = it.key();
        const Column *c = t.findKey(key);
        if (!c) {
            throw BackendError(400, u"PGRST204"_s,
                               u"Could not find the '%1' column of '%2' in the schema cache"_s
                                   .arg(toQ(key), t.rule.name));
        }
        if (key == t.ownerKey) {
            // An owner given by the caller must equal the signed-in uid as text, or the row is
            // refused as another user's.
            if (jsonToText(it.value()) != uid)
                throw rlsViolation(t.rule.name);
            hasOwner = true;
        }
        if (key == "created_at")
            hasCreated = true;
        if (key == "updated_at" && t.rule.touchUpdatedAt)
            continue; // set below from the clock
        out.columns.append(c);
        out.values.append(toSql(t, *c, it.value()));
        out.defaulted.append(false);
    }
    // A name the table lacks is skipped silently, so a rule flag on a table without that column
    // writes nothing.
    const auto add = [&](const QString &name, SqlValue value, bool defaulted) {
        if (const Column *c = t.find(name)) {
            out.columns.append(c);
            out.values.append(std::move(value));
            out.defaulted.append(defaulted);
        }
    };
    // Owner and created_at are filled only on insert; an update never changes the owner unless the
    // caller sends the uid itself.
    if (insert && !hasOwner)
        add(t.rule.ownerColumn, uid, false);
    if (insert && t.rule.createdAtDefault && !hasCreated)
        add(u"created_at"_s, timestampValue(now), true);
    // E.g. an insert of {"name":"A"} into a table with both flags writes name, owner (uid),
    // created_at (defaulted) and updated_at, in that order.
    if (t.rule.touchUpdatedAt)
        add(u"updated_at"_s, timestampValue(now), false);
    return out;
}

QString LocalBackend::Db::returningClause(const QList<const Column *> &cols)
{
    QStringList names;
    for (const Column *c : cols)
        names.append(c->sqlName);
    // The same quoted names as the list, so the returned rows carry the columns the request asked
    // for.
    return u" RETURNING "_s + names.join(u", "_s);
}

Json LocalBackend::Db::collect(SqliteStatement &statement, const QList<const Column *> &cols,
                               const std::function<void(Json &&)> &eachRow) const
{
    // A column named twice keeps one member, as a JSON object can hold it only once. Without
    // such repeats the members are appended as they are, skipping the object's search for a
    // key already there.
    bool distinct = true;
    // Each column is compared only with those before it, e.g. [id, name, id] turns distinct false
    // at index 2.
    for (qsizetype i = 0; i < cols.size() && distinct; ++i)
        distinct = !cols.first(i).contains(cols[i]);
    // Rows gather in small blocks and move into one array at the end: a growing array makes
    // large requests of the allocator in mid-read, and each makes it sweep up every small
    // block freed earlier, which then costs every small request that follows.
    std::deque<Json> gathered;
    sqlite3_stmt *const raw = statement.handle();
    const int count = int(cols.size());
    Json handed;
    while (statement.step()) {
        // With eachRow, one object is reused and handed on for each row, and gathered stays empty,
        // so the returned array is empty.
        Json &row = eachRow ? (handed = Json(Json::value_t::object)) : gathered.emplace_back(Json::value_t::object);
        auto &fields = row.get_ref<Json::object_t &>();
        fields.reserve(std::size_t(count));
        // The object's storage is reached as its underlying container so that members can be
        // appended without a key search.
        auto &members = static_cast<Json::object_t::Container &>(fields);
        for (int i = 0; i < count; ++i) {
            const Column &c = *cols[i];
            if (distinct)
                members.emplace_back(c.key, columnValue(raw, i, c.kind == Kind::Json));
            else
                fields.emplace(c.key, Json()).first->second = columnValue(raw, i, c.kind == Kind::Json);
        }
        if (eachRow)
            eachRow(std::move(handed));
    }
    Json rows = Json::array();
    auto &list = rows.get_ref<Json::array_t &>();
    list.reserve(gathered.size());
    // Moving keeps each row's members in place; only the row handles move into the final array.
    std::move(gathered.begin(), gathered.end(), std::back_inserter(list));
    return rows;
}

Json LocalBackend::Db::columnValue(sqlite3_stmt *statement, int index, bool json)
{
    // One look-up of the column instead of one per accessor (type, text, length). The value is
    // read at once on the connection's own thread, which is all its unprotected kind asks.
    sqlite3_value *const cell = sqlite3_column_value(statement, index);
    switch (sqlite3_value_type(cell)) {
    case SQLITE_NULL:
        return nullptr;
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(cell));
    case SQLITE_FLOAT:
        return sqlite3_value_double(cell);
    default:
        break;
    }
    // sqlite3_value_text can give a null pointer for an empty value, which is read as empty text.
    const auto *chars = reinterpret_cast<const char *>(sqlite3_value_text(cell));
    const std::string_view text(chars ? chars : "", std::size_t(sqlite3_value_bytes(cell)));
    // JSON columns try the quick number-list reader, then the full reader; text that parses by
    // neither comes back as a plain string.
    if (json) {
        if (auto small = smallIntegerArray(text))
            return std::move(*small);
        if (auto parsed = parseJson(QByteArray::fromRawData(text.data(), qsizetype(text.size()))))
            return std::move(*parsed);
    }
    // Made in its place: a text built apart and moved in would be copied twice when short.
    Json out(Json::value_t::string);
    out.get_ref<std::string &>().assign(text.data(), text.size());
    return out;
}

void LocalBackend::Db::checkGranted(const Table &t, const TableRequest &r) const
{
    using Kind = TableRequest::Kind;
    using LocalSchema::Ops;
    const auto need = [&](Ops op) {
        // Every kind maps to the rule's granted operations; a missing one answers 403 before any
        // SQL is built.
        if (!LocalSchema::has(t.rule.granted, op))
            throw BackendError(403, u"42501"_s, u"permission denied for table %1"_s.arg(t.rule.name));
    };
    switch (r.kind) {
    case Kind::Select:
        need(Ops::Select);
        break;
    case Kind::Insert:
        need(Ops::Insert);
        break;
    case Kind::Upsert:
        // An upsert may update an existing row, so it needs both grants.
        need(Ops::Insert);
        need(Ops::Update);
        break;
    case Kind::Update:
        need(Ops::Update);
        // With a list of updatable columns, every key in the payload must be in it; an array
        // payload skips this check and fails later in run().
        if (!t.rule.updatableColumns.isEmpty() && r.rows().is_object()) {
            for (auto it = r.rows().begin(); it != r.rows().end(); ++it) {
                if (!t.rule.updatableColumns.contains(toQ(it.key())))
                    throw BackendError(403, u"42501"_s,
                                       u"permission denied for table %1"_s.arg(t.rule.name));
            }
        }
        break;
    case Kind::Delete:
        need(Ops::Delete);
        break;
    }
    // Asking for rows back from a write needs the select grant as well.
    if (r.returning && r.kind != Kind::Select)
        need(Ops::Select);
}

Json LocalBackend::Db::run(const TableRequest &r, const QString &uid, const QDateTime &now)
{
    using Kind = TableRequest::Kind;
    // The table is looked up before the grants are checked, so an unknown table answers 404 rather
    // than 403.
    const Table &t = table(r.table);
    checkGranted(t, r);
    try {
        // A single read is consistent by itself; writes run in one transaction.
        std::optional<SqliteDatabase::Transaction> tx;
        // Select opens no transaction; every write runs inside one, so a multi-row insert lands in
        // full or not at all.
        if (r.kind != Kind::Select)
            tx.emplace(sql);
        Json out = Json::array();
        // The returned columns are resolved before any SQL runs, so an unknown column there fails
        // the request before anything is written.
        const QList<const Column *> returning = r.returning ? selectList(t, r.columns)
                                                            : QList<const Column *>{};
        // Every kind ends the same way: prepare (cached), bind in order, read what comes back.
        const auto execute = [this](const QString &text, const QList<SqlValue> &binds,
                                    const QList<const Column *> &cols,
                                    const std::function<void(Json &&)> &eachRow = {}) {
            // The statement comes from the connection's cache by its text, so requests of the same
            // shape reuse one prepared statement.
            SqliteDatabase::Prepared statement = sql.prepared(text);
            for (int i = 0; i < binds.size(); ++i)
                statement->bindUnowned(i + 1, binds[i]); // binds outlive the statement's use
            return collect(*statement, cols, eachRow);
        };
        switch (r.kind) {
        case Kind::Select: {
            const QList<const Column *> cols = selectList(t, r.columns);
            QList<SqlValue> binds;
            QStringList names;
            for (const Column *c : cols)
                names.append(c->sqlName);
            // Read columns, the owner condition and the filters are all in one statement; the uid
            // bind always comes first.
            QString text = u"SELECT "_s + names.join(u", "_s) + u" FROM "_s + t.sqlName
                + u" WHERE "_s + whereClause(t, r, uid, binds);
            if (!r.order.isEmpty()) {
                QStringList terms;
                for (const TableOrder &o : r.order) {
                    // Each order term states its null placement explicitly, so SQLite's own
                    // default placement never applies.
                    terms.append(column(t, o.column).sqlName + (o.ascending ? u" ASC"_s : u" DESC"_s)
                                 + (o.nullsLast ? u" NULLS LAST"_s : u" NULLS FIRST"_s));
                }
                text += u" ORDER BY "_s + terms.join(u", "_s);
            }
            if (r.limit) {
                // The limit is bound as a value, after the filter binds, matching the placeholder
                // order.
                text += u" LIMIT ?"_s;
                binds.append(qint64(*r.limit));
            }
            out = execute(text, binds, cols, r.eachRow);
            break;
        }
        case Kind::Insert:
        case Kind::Upsert: {
            QList<const Column *> target;
            // A plain insert has no target and so no ON CONFLICT; an upsert uses the named
            // columns, or the primary key when none are named.
            if (r.kind == Kind::Upsert) {
                if (!r.onConflict.trimmed().isEmpty()) {
                    for (const QString &name : r.onConflict.split(u','))
                        target.append(&column(t, name));
                } else {
                    for (const QString &name : t.primaryKey)
                        target.append(&column(t, name));
                }
            }
            // Each row gets its own statement text, as rows may carry different members.
            for (const Json *row : rowsOf(r.rows())) {
                const PreparedRow prepared = prepareRow(t, *row, uid, now, true);
                QStringList cols;
                QStringList marks;
                QStringList sets;
                for (int i = 0; i < prepared.columns.size(); ++i) {
                    const QString &name = prepared.columns[i]->sqlName;
                    cols.append(name);
                    marks.append(u"?"_s);
                    // Values the back end defaulted, such as created_at, are left out of the
                    // update, so a clash keeps the row's first value.
                    if (!prepared.defaulted[i])
                        sets.append(name + u" = excluded."_s + name);
                }
                QString text = u"INSERT INTO "_s + t.sqlName + u" ("_s + cols.join(u", "_s)
                    + u") VALUES ("_s + marks.join(u", "_s) + u')';
                QList<SqlValue> binds = prepared.values;
                if (!target.isEmpty()) {
                    QStringList targetNames;
                    for (const Column *c : target)
                        targetNames.append(c->sqlName);
                    // The WHERE keeps a clash with another user's row from becoming an update of it.
                    text += u" ON CONFLICT ("_s + targetNames.join(u", "_s) + u") DO UPDATE SET "_s
                        + sets.join(u", "_s) + u" WHERE "_s + t.sqlName + u'.'
                        + quoted(t.rule.ownerColumn) + u" = ?"_s;
                    // The uid binds the placeholder of the WHERE, which comes after every value
                    // placeholder.
                    binds.append(uid);
                }
                if (!returning.isEmpty())
                    text += returningClause(returning);
                const Json written = execute(text, binds, returning);
                // No change means the conflict hit a row whose owner differs, since the WHERE
                // stopped the update; this is answered as a row-security refusal.
                if (sql.changes() == 0)
                    throw rlsViolation(t.rule.name);
                if (r.returning) {
                    for (const Json &w : written)
                        out.push_back(w);
                }
            }
            break;
        }
        case Kind::Update: {
            // An update takes exactly one object; an array is refused.
            if (!r.rows().is_object())
                throw BackendError(400, u"PGRST102"_s, u"Empty or invalid json"_s);
            const PreparedRow prepared = prepareRow(t, r.rows(), uid, now, false);
            // A payload that prepares no column, e.g. {} on a table that does not stamp
            // updated_at, runs no statement and answers an empty array.
            if (prepared.columns.isEmpty())
                break;
            QStringList sets;
            for (const Column *c : prepared.columns)
                sets.append(c->sqlName + u" = ?"_s);
            QList<SqlValue> binds = prepared.values;
            // The SET values come first and whereClause appends the uid and the filter binds after
            // them, matching the placeholder order.
            QString text = u"UPDATE "_s + t.sqlName + u" SET "_s + sets.join(u", "_s)
                + u" WHERE "_s + whereClause(t, r, uid, binds);
            if (!returning.isEmpty())
                text += returningClause(returning);
            out = execute(text, binds, returning);
            break;
        }
        case Kind::Delete: {
            QList<SqlValue> binds;
            QString text = u"DELETE FROM "_s + t.sqlName + u" WHERE "_s
                + whereClause(t, r, uid, binds);
            if (!returning.isEmpty())
                text += returningClause(returning);
            out = execute(text, binds, returning);
            break;
        }
        }
        if (tx)
            tx->commit();
        // A write that was not asked to return rows answers an empty array even if its statement
        // returned some.
        if (!r.returning && r.kind != Kind::Select)
            return Json::array();
        return out;
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, r.table);
    }
}

// ------------------------------------------------------------------------------------------
// Accounts and sessions.

namespace {

struct StoredUser {
    AuthUser user;
    QString passwordHash;
};

// The columns come in the order of userColumns, and findUser adds the hash as column 5.
AuthUser userFromRow(SqliteStatement &row)
{
    // Columns: id, email, user_metadata, email_confirmed_at, created_at
    AuthUser user;
    user.id = std::get<QString>(row.column(0));
    user.email = std::get<QString>(row.column(1));
    const SqlValue meta = row.column(2);
    // Metadata that is missing, not JSON or not an object leaves the user's metadata as it was
    // default-built.
    if (const auto *text = std::get_if<QString>(&meta)) {
        if (auto parsed = parseJson(text->toUtf8()); parsed && parsed->is_object())
            user.userMetadata = *parsed;
    }
    const auto time = [&](int i) -> std::optional<QDateTime> {
        const SqlValue v = row.column(i);
        if (const auto *text = std::get_if<QString>(&v))
            return parseIsoDateTime(*text);
        return std::nullopt;
    };
    user.emailConfirmedAt = time(3);
    user.createdAt = time(4);
    // raw is seeded with the fixed members, then replaced by what toJson gives for the filled
    // user.
    user.raw = Json::object();
    user.raw["id"] = toStd(user.id);
    user.raw["aud"] = "authenticated";
    user.raw["role"] = "authenticated";
    user.raw["email"] = toStd(user.email);
    user.raw = user.toJson();
    return user;
}

const QString userColumns = u"id, email, user_metadata, email_confirmed_at, created_at"_s;

// The column name is placed into the SQL text unquoted; only the value is bound.
std::optional<StoredUser> findUser(SqliteDatabase &db, const QString &column, const QString &value)
{
    SqliteStatement find(db.handle(), u"SELECT "_s + userColumns + u", password_hash FROM auth_users WHERE "_s
                                          + column + u" = ?"_s);
    find.bind(1, value);
    if (!find.step())
        return std::nullopt;
    // A user row without a text hash would fail here in std::get, as the hash column is read as a
    // QString.
    StoredUser stored{userFromRow(find), std::get<QString>(find.column(5))};
    return stored;
}

} // namespace

// ------------------------------------------------------------------------------------------
// The session kept in the database file.

class LocalBackend::FileSessionStore final : public SessionStore
{
public:
    // Keeps the session as the kept_session row of meta in the same file and connection as the
    // data.
    FileSessionStore(SqliteDatabase &sql, SessionPlace place)
        : m_sql(&sql)
        , m_place(std::move(place))
    {
    }

    /// The database goes with its back end; a write still queued after that keeps nothing.
    void detach() { m_sql = nullptr; }

    QCoro::Task<> save(AuthSession session) override
    {
        write(dumpJson(session.toJson()));
        // The marker is written only on the first save known to this object; later saves rewrite
        // the row alone.
        if (!m_markedKept)
            m_place.markKept(true);
        m_markedKept = true;
        co_return;
    }

    QCoro::Task<std::optional<AuthSession>> load() override
    {
        // Without the marker the file is not read at all.
        if (!m_place.mayHoldSession())
            co_return std::nullopt;
        // A load that passes the marker check lets later saves skip rewriting the marker.
        m_markedKept = true;
        std::optional<AuthSession> kept;
        try {
            SqliteStatement read(database().handle(), u"SELECT value FROM meta WHERE key = 'kept_session'"_s);
            if (read.step()) {
                const SqlValue value = read.column(0);
                if (const auto *text = std::get_if<QString>(&value)) {
                    // A row that is not JSON text gives no session rather than an error.
                    if (const auto json = parseJson(text->toUtf8()))
                        kept = AuthSession::fromJson(*json);
                }
            }
        } catch (const SqliteFailure &failure) {
            throw failed(failure);
        }
        co_return kept;
    }

    QCoro::Task<> clear() override
    {
        // The flag first: a session the user meant to drop must not come back at the next
        // start even if the row could not be deleted.
        m_place.markKept(false);
        m_markedKept = false;
        write(std::nullopt);
        co_return;
    }

private:
    SqliteDatabase &database() const
    {
        // BackendError with status 0 and its own code, like the keychain store's.
        if (!m_sql)
            throw BackendError(0, u"session_store"_s, u"The local database is closed."_s);
        return *m_sql;
    }

    static BackendError failed(const SqliteFailure &failure)
    {
        return BackendError(500, u"session_store"_s, u"Cannot keep the session in the local database: "_s + failure.message);
    }

    // A value upserts the row; nullopt deletes it, and deleting an absent row is no error.
    void write(const std::optional<QByteArray> &value)
    {
        try {
            if (value) {
                SqliteStatement upsert(database().handle(),
                                       u"INSERT INTO meta (key, value) VALUES ('kept_session', ?) "
                                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value"_s);
                upsert.bind(1, QString::fromUtf8(*value));
                upsert.step();
            } else {
                SqliteStatement drop(database().handle(), u"DELETE FROM meta WHERE key = 'kept_session'"_s);
                drop.step();
            }
        } catch (const SqliteFailure &failure) {
            throw failed(failure);
        }
    }

    SqliteDatabase *m_sql;
    SessionPlace m_place;
    bool m_markedKept = false; ///< the flag file is known to say "kept"
};

LocalBackend::LocalBackend(Options options, QObject *parent)
    : Backend(parent)
    , m_options(std::move(options))
{
    const QFileInfo info(m_options.databasePath);
    // Tested before mkpath, as the folder exists afterwards either way.
    const bool newFolder = !QFileInfo::exists(info.absolutePath());
    if (!QDir().mkpath(info.absolutePath())) {
        throw BackendError(500, u"local_open_failed"_s,
                           u"Cannot create the folder of the local database: %1"_s.arg(info.absolutePath()));
    }
    // Permissions are set before SQLite first opens the file.
    keepOwnerOnly(m_options.databasePath, newFolder);
    try {
        m_db = std::make_unique<Db>(m_options.databasePath);
    } catch (const SqliteFailure &failure) {
        throw BackendError(500, u"local_open_failed"_s,
                           u"Cannot open the local database %1: %2"_s.arg(m_options.databasePath,
                                                                          failure.message));
    }
    m_flushTimer = new QTimer(this);
    // Single-shot: after it fires, only a new commit starts it again.
    m_flushTimer->setSingleShot(true);
    // E.g. with a 2-second delay, commits at 0 s and 1.5 s give one flush at 2 s, not at 3.5 s.
    m_flushTimer->setInterval(m_options.flushDelay);
    connect(m_flushTimer, &QTimer::timeout, this, &LocalBackend::flushQuietly);
    // Started by the first unsynced commit and not pushed back by later ones, so steady writing
    // cannot postpone the flush indefinitely.
    m_db->sql.onCommit([timer = m_flushTimer] {
        if (!timer->isActive())
            timer->start();
    });
    // A session store passed in the options wins; the in-file store is made only when none is
    // given and a place is set.
    if (!m_options.sessionStore && m_options.keepSessionInFile) {
        m_fileSessionStore = std::make_shared<FileSessionStore>(m_db->sql, *m_options.keepSessionInFile);
        m_options.sessionStore = m_fileSessionStore;
    }
}

LocalBackend::~LocalBackend()
{
    // The store may outlive the back end through shared ownership, so it is cut off from the
    // database before the database goes.
    if (m_fileSessionStore)
        m_fileSessionStore->detach();
    // The commit callback is cleared so the final flush and teardown cannot restart a timer that
    // is being destroyed.
    m_db->sql.onCommit({});
    m_flushTimer->stop();
    flushQuietly();
}

void LocalBackend::flushQuietly()
{
    // A failed or partial flush is not reported: the next commit starts the timer again.
    m_db->sql.checkpoint();
}

int LocalBackend::schemaVersion()
{
    // The version is the number of migration steps, the same count migrate() records.
    return int(LocalSchema::migrationSteps().size());
}

QDateTime LocalBackend::now() const
{
    // A clock in the options replaces the system time; either is turned to UTC.
    return (m_options.clock ? m_options.clock() : QDateTime::currentDateTimeUtc()).toUTC();
}

// The bool argument is ignored. Insert and stamp run as two separate statements without a shared
// transaction.
AuthSession LocalBackend::startSession(const AuthUser &user, bool)
{
    AuthSession session;
    session.user = user;
    session.accessToken = randomToken();
    session.refreshToken = randomToken();
    session.expiresIn = m_options.accessTokenSeconds;
    // E.g. with accessTokenSeconds 3600 and now at second N, the session expires at second N +
    // 3600.
    session.expiresAt = now().toSecsSinceEpoch() + m_options.accessTokenSeconds;
    try {
        SqliteStatement insert(m_db->sql.handle(),
                               u"INSERT INTO auth_sessions (id, user_id, refresh_token_hash, created_at, refreshed_at) "
                               "VALUES (?, ?, ?, ?, ?)"_s);
        insert.bind(1, newUuid());
        insert.bind(2, user.id);
        insert.bind(3, tokenHash(session.refreshToken));
        insert.bind(4, timestampValue(now()));
        insert.bind(5, timestampValue(now()));
        insert.step();
        SqliteStatement touch(m_db->sql.handle(), u"UPDATE auth_users SET last_sign_in_at = ? WHERE id = ?"_s);
        touch.bind(1, timestampValue(now()));
        touch.bind(2, user.id);
        touch.step();
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_sessions"_s);
    }
    return session;
}

AuthSession LocalBackend::rotateSession(const QString &refreshToken)
{
    try {
        // Lookup and rotation in one transaction, so one refresh token can be exchanged only once.
        SqliteDatabase::Transaction tx(m_db->sql);
        SqliteStatement find(m_db->sql.handle(),
                             u"SELECT id, user_id FROM auth_sessions WHERE refresh_token_hash = ?"_s);
        find.bind(1, tokenHash(refreshToken));
        if (!find.step())
            throw refreshTokenNotFound();
        const QString sessionId = std::get<QString>(find.column(0));
        const QString userId = std::get<QString>(find.column(1));
        auto stored = findUser(m_db->sql, u"id"_s, userId);
        // A session whose user row is gone answers like an unknown token.
        if (!stored)
            throw refreshTokenNotFound();
        AuthSession session;
        session.user = stored->user;
        session.accessToken = randomToken();
        session.refreshToken = randomToken();
        session.expiresIn = m_options.accessTokenSeconds;
        session.expiresAt = now().toSecsSinceEpoch() + m_options.accessTokenSeconds;
        // Refresh tokens are single-use, as on the hosted service.
        SqliteStatement rotate(m_db->sql.handle(),
                               u"UPDATE auth_sessions SET refresh_token_hash = ?, refreshed_at = ? WHERE id = ?"_s);
        rotate.bind(1, tokenHash(session.refreshToken));
        rotate.bind(2, timestampValue(now()));
        rotate.bind(3, sessionId);
        rotate.step();
        tx.commit();
        return session;
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_sessions"_s);
    }
}

void LocalBackend::dropSessionRow()
{
    // Without a current session there is no row to drop.
    if (!m_session)
        return;
    try {
        SqliteStatement drop(m_db->sql.handle(), u"DELETE FROM auth_sessions WHERE refresh_token_hash = ?"_s);
        // The current refresh token identifies the row, since only its hash is stored.
        drop.bind(1, tokenHash(m_session->refreshToken));
        drop.step();
    } catch (const SqliteFailure &) {
        // The session ends locally either way.
    }
}

QCoro::Task<> LocalBackend::ensureFreshSession()
{
    if (!m_session) {
        throw BackendError(401, u"no_authorization"_s,
                           u"This operation requires a signed-in user"_s);
    }
    // A session that has not expired is used as is, without touching the database.
    if (!m_session->isExpiredAt(now()))
        co_return;
    try {
        // Any BackendError from the rotation, a mapped database failure included, becomes the 401
        // below.
        m_session = rotateSession(m_session->refreshToken);
    } catch (const BackendError &) {
        // The session was revoked meanwhile: answer as the hosted tables answer an old token.
        throw BackendError(401, u"PGRST303"_s, u"JWT expired"_s);
    }
    // The rotated token is kept before the event, so a listener that reads the store sees the new
    // token.
    co_await keepSession();
    Q_EMIT authStateChanged(AuthEvent::TokenRefreshed);
}

QCoro::Task<> LocalBackend::keepSession()
{
    // No session means nothing is written.
    if (m_session)
        co_await keepQuietly(m_options.sessionStore, *m_session);
}

QCoro::Task<> LocalBackend::forgetKeptSession()
{
    if (!m_options.sessionStore)
        co_return;
    try {
        // Failures of the store are swallowed, so sign-out and account deletion go on.
        co_await m_options.sessionStore->clear();
    } catch (const std::exception &) {
        // Nothing kept that could still be used: its session row is gone.
    }
}

QCoro::Task<bool> LocalBackend::restoreSession()
{
    if (!m_options.sessionStore)
        co_return false;
    std::optional<AuthSession> kept;
    try {
        // A store that fails to load counts as no kept session.
        kept = co_await m_options.sessionStore->load();
    } catch (const std::exception &) {
        co_return false;
    }
    if (!kept)
        co_return false;
    bool usable = true;
    try {
        // Restoring always rotates, so the kept refresh token is spent and a new one must be
        // written back.
        m_session = rotateSession(kept->refreshToken);
    } catch (const BackendError &) {
        usable = false;
    }
    if (!usable) {
        // A kept token the database no longer knows is cleared, so the next start does not try it
        // again.
        co_await forgetKeptSession();
        co_return false;
    }
    // The rotated token is written back while the first frame is drawn.
    keepInBackground(m_options.sessionStore, *m_session);
    Q_EMIT authStateChanged(AuthEvent::SignedIn);
    co_return true;
}

QCoro::Task<AuthSession> LocalBackend::signInWithPassword(QString email, QString password)
{
    // E-mails are trimmed and lower-cased, the same form signUp stores, so lookup ignores case.
    const QString normalized = email.trimmed().toLower();
    std::optional<StoredUser> stored;
    try {
        stored = findUser(m_db->sql, u"email"_s, normalized);
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_users"_s);
    }
    const int iterations = m_options.passwordIterations;
    const QString hash = stored ? stored->passwordHash : QString();
    // An unknown e-mail costs as much as a wrong password, so timing does not tell them apart.
    bool ok = false;
    BackgroundWork job;
    // The hash work runs off the calling thread; ok is captured by reference and read only after
    // done, so it outlives every use.
    job.start([&ok, hash, password, iterations] {
        if (hash.isEmpty())
            PasswordHash::make(password, iterations);
        else
            ok = PasswordHash::verify(password, hash);
    });
    co_await qCoro(&job, &BackgroundWork::done);
    job.finish();
    if (!stored || !ok)
        throw invalidCredentials();
    // The previous session's row, if any, is dropped before the new one is made.
    dropSessionRow();
    m_session = startSession(stored->user);
    co_await keepSession();
    Q_EMIT authStateChanged(AuthEvent::SignedIn);
    co_return AuthSession(*m_session); // a copy: this QCoro moves from a co_returned lvalue
}

QCoro::Task<SignUpResult> LocalBackend::signUp(QString email, QString password, Json metadata,
                                               QString)
{
    const QString normalized = email.trimmed().toLower();
    const qsizetype at = normalized.indexOf(u'@');
    // E.g. "a@b" passes, while "@b" (at 0), "a@" (at the end), "ab" (at -1) and anything with a
    // space fail.
    if (at <= 0 || at == normalized.size() - 1 || normalized.contains(u' ')) {
        throw BackendError(400, u"validation_failed"_s,
                           u"Unable to validate email address: invalid format"_s);
    }
    // The length counts UTF-16 units, as QString::size does.
    if (password.size() < 6) {
        throw BackendError(422, u"weak_password"_s, u"Password should be at least 6 characters."_s);
    }
    const auto exists = [&] {
        try {
            return findUser(m_db->sql, u"email"_s, normalized).has_value();
        } catch (const SqliteFailure &failure) {
            throw mapFailure(failure, u"auth_users"_s);
        }
    };
    const auto alreadyRegistered = [] {
        return BackendError(422, u"user_already_exists"_s, u"User already registered"_s);
    };
    // The early check spares the hashing for a known address; the unique constraint below still
    // catches a clash that appears in the meantime.
    if (exists())
        throw alreadyRegistered();
    const int iterations = m_options.passwordIterations;
    QString hash;
    BackgroundWork job;
    job.start([&hash, password, iterations] { hash = PasswordHash::make(password, iterations); });
    co_await qCoro(&job, &BackgroundWork::done);
    job.finish();

    const QString id = newUuid();
    const SqlValue stamp = timestampValue(now());
    try {
        SqliteDatabase::Transaction tx(m_db->sql);
        SqliteStatement user(m_db->sql.handle(),
                             u"INSERT INTO auth_users (id, email, password_hash, user_metadata, "
                             "email_confirmed_at, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        user.bind(1, id);
        user.bind(2, normalized);
        user.bind(3, hash);
        // Metadata that is not an object is stored as {}.
        user.bind(4, toQ((metadata.is_object() ? metadata : Json::object()).dump()));
        // No e-mail can be sent locally, so the address counts as confirmed at once.
        user.bind(5, stamp);
        user.bind(6, stamp);
        user.bind(7, stamp);
        user.step();
        // Every user gets a profiles row with the same id in the same transaction.
        SqliteStatement profile(m_db->sql.handle(),
                                u"INSERT INTO profiles (id, created_at) VALUES (?, ?)"_s);
        profile.bind(1, id);
        profile.bind(2, stamp);
        profile.step();
        tx.commit();
    } catch (const SqliteFailure &failure) {
        // A unique clash on insert answers as already registered rather than as the generic 23505.
        if (failure.code == SQLITE_CONSTRAINT_UNIQUE)
            throw alreadyRegistered();
        throw mapFailure(failure, u"auth_users"_s);
    }
    SignUpResult result;
    try {
        // The user is read back so the answer carries exactly what was stored, including the
        // normalised e-mail.
        result.user = findUser(m_db->sql, u"id"_s, id)->user;
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_users"_s);
    }
    co_return result;
}

QCoro::Task<> LocalBackend::resendSignupConfirmation(QString, QString)
{
    // The error is thrown inside the coroutine and reaches the caller when the task is awaited.
    throw localModeError(u"envio de emails / e-mail delivery"_s);
    co_return;
}

QCoro::Task<> LocalBackend::resetPasswordForEmail(QString, QString)
{
    throw localModeError(u"envio de emails / e-mail delivery"_s);
    co_return;
}

QCoro::Task<AuthSession> LocalBackend::setSession(QString refreshToken)
{
    // The old token is exchanged first; the current session's row is dropped only once that has
    // succeeded.
    AuthSession session = rotateSession(refreshToken.trimmed());
    dropSessionRow();
    m_session = std::move(session);
    co_await keepSession();
    Q_EMIT authStateChanged(AuthEvent::SignedIn);
    co_return AuthSession(*m_session); // a copy: this QCoro moves from a co_returned lvalue
}

QCoro::Task<AuthSession> LocalBackend::verifyOtp(OtpVerification)
{
    throw localModeError(u"códigos enviados por email / codes sent by e-mail"_s);
    co_return AuthSession{};
}

QCoro::Task<AuthUser> LocalBackend::updatePassword(QString newPassword)
{
    // A fresh session is required before the password is checked, so a signed-out caller gets 401
    // first.
    co_await ensureFreshSession();
    if (newPassword.size() < 6) {
        throw BackendError(422, u"weak_password"_s, u"Password should be at least 6 characters."_s);
    }
    const QString userId = m_session->user.id;
    std::optional<StoredUser> stored;
    try {
        stored = findUser(m_db->sql, u"id"_s, userId);
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_users"_s);
    }
    if (!stored)
        throw BackendError(403, u"user_not_found"_s, u"User from sub claim in JWT does not exist"_s);
    const int iterations = m_options.passwordIterations;
    const QString oldHash = stored->passwordHash;
    QString hash;
    BackgroundWork job;
    job.start([&hash, newPassword, oldHash, iterations] {
        // A new password equal to the old one leaves hash empty, which is the signal read below.
        if (!PasswordHash::verify(newPassword, oldHash))
            hash = PasswordHash::make(newPassword, iterations);
    });
    co_await qCoro(&job, &BackgroundWork::done);
    job.finish();
    if (hash.isEmpty()) {
        throw BackendError(422, u"same_password"_s,
                           u"New password should be different from the old password."_s);
    }
    try {
        SqliteStatement update(m_db->sql.handle(),
                               u"UPDATE auth_users SET password_hash = ?, updated_at = ? WHERE id = ?"_s);
        update.bind(1, hash);
        update.bind(2, timestampValue(now()));
        update.bind(3, userId);
        update.step();
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_users"_s);
    }
    // The user held by the session is replaced with the row read before the update; the hash is
    // not part of it.
    if (m_session && m_session->user.id == userId)
        m_session->user = stored->user;
    Q_EMIT authStateChanged(AuthEvent::UserUpdated);
    co_return stored->user;
}

QCoro::Task<> LocalBackend::signOut()
{
    // The row is dropped before the session is reset, since the token that finds it lives in
    // m_session.
    dropSessionRow();
    m_session.reset();
    co_await forgetKeptSession();
    Q_EMIT authStateChanged(AuthEvent::SignedOut);
}

QCoro::Task<> LocalBackend::deleteAccount()
{
    co_await ensureFreshSession();
    const QString userId = m_session->user.id;
    try {
        // One transaction: the account goes with all of its rows or not at all. The per-year
        // rows follow their clients and the sessions their user through the cascades.
        SqliteDatabase::Transaction tx(m_db->sql);
        // Clients go first, then requests, profile and user; rows tied to clients and sessions go
        // through the cascades.
        for (const QString &statement : {u"DELETE FROM clientes WHERE owner_id = ?"_s,
                                         u"DELETE FROM lumedra_requests WHERE user_id = ?"_s,
                                         u"DELETE FROM profiles WHERE id = ?"_s,
                                         u"DELETE FROM auth_users WHERE id = ?"_s}) {
            SqliteStatement remove(m_db->sql.handle(), statement);
            remove.bind(1, userId);
            remove.step();
        }
        tx.commit();
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_users"_s);
    }
    // No row to drop here: the user's sessions go with the user row.
    m_session.reset();
    co_await forgetKeptSession();
    Q_EMIT authStateChanged(AuthEvent::SignedOut);
}

QCoro::Task<AuthUser> LocalBackend::getUser()
{
    co_await ensureFreshSession();
    std::optional<StoredUser> stored;
    try {
        stored = findUser(m_db->sql, u"id"_s, m_session->user.id);
    } catch (const SqliteFailure &failure) {
        throw mapFailure(failure, u"auth_users"_s);
    }
    if (!stored)
        throw BackendError(403, u"user_not_found"_s, u"User from sub claim in JWT does not exist"_s);
    // The session's copy of the user is refreshed from the database on each call.
    m_session->user = stored->user;
    co_return stored->user;
}

QCoro::Task<FunctionResponse> LocalBackend::invokeFunction(QString name, Json,
                                                           std::chrono::milliseconds)
{
    throw localModeError(u"função \"%1\" / function \"%1\""_s.arg(name));
    co_return FunctionResponse{};
}

QCoro::Task<Json> LocalBackend::executeTable(TableRequest request)
{
    co_await ensureFreshSession();
    // Every table request is scoped to the signed-in user's id and stamped with the back end's
    // clock.
    co_return m_db->run(request, m_session->user.id, now());
}

} // namespace lumedra

