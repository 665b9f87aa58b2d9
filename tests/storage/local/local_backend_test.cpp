// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// What only the embedded store does: its file, schema versions, hashes, kept sessions, expiry.
#include "storage/backend_factory.h"
#include "storage/client_rows.h"
#include "storage/local/local_backend.h"
#include "storage/local/local_schema.h"
#include "storage/memory_session_store.h"
#include "storage/local/password_hash.h"
#include "storage/local/sqlite_database.h"
#include "storage/year_rows.h"

#include "support/await_task.h"
#include "support/backend_failure.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

using test::await;
using test::failureOf;


/// One text value of a one-row query on the raw file.
QString scalar(const QString &path, const QString &sql)
{
    // Opens a connection of its own on the file, apart from any LocalBackend, so a check sees what
    // is on disk rather than what a backend holds in memory.
    SqliteDatabase db(path);
    SqliteStatement statement(db.handle(), sql);
    // A query that yields no row gives an empty string, which no expected value in these tests
    // equals.
    if (!statement.step())
        return {};
    // Text columns come back as they are and integer columns, such as count(*), as decimal text
    // ("1"); any other kind of value gives an empty string.
    const SqlValue v = statement.column(0);
    if (const auto *text = std::get_if<QString>(&v))
        return *text;
    if (const auto *n = std::get_if<qint64>(&v))
        return QString::number(*n);
    return {};
}

// Each test gets a fresh temporary folder and a clock it moves by hand, so expiry and timestamps
// never depend on the real time.
class LocalBackendTest : public ::testing::Test
{
protected:
    // The file sits one folder down, in a folder that does not exist yet, so opening the backend
    // must create it; the permission test checks that folder's mode.
    QString path() const { return m_dir.filePath(u"data/lumedra.sqlite3"_s); }

    // The default store is empty, so no session is kept between starts unless a test passes one;
    // the one-second flush delay matters only to the flush test, which passes its own.
    std::unique_ptr<LocalBackend> open(std::shared_ptr<SessionStore> store = {},
                                       std::chrono::milliseconds flushDelay = std::chrono::seconds(1))
    {
        LocalBackend::Options options;
        options.databasePath = path();
        options.sessionStore = std::move(store);
        options.flushDelay = flushDelay;
        // A low count keeps each sign-up fast; the hash test builds bare options to see the
        // default count instead.
        options.passwordIterations = 1000;
        // The lambda reads m_now on every call, so moving m_now later in a test moves the
        // backend's clock too.
        options.clock = [this] { return m_now; };
        return std::make_unique<LocalBackend>(std::move(options));
    }

    // await throws if the sign-up fails, so a test that signs up fails at this call rather than
    // later.
    void signUp(LocalBackend &b, const QString &email = u"ana@example.pt"_s)
    {
        await(b.signUp(email, u"segredo-ana"_s, Json::object(), {}));
    }

    QTemporaryDir m_dir;
    // A fixed UTC instant makes every timestamp the backend writes an exact, comparable string.
    QDateTime m_now = QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9), Qt::UTC);
};

TEST_F(LocalBackendTest, CreatesTheFileWithItsSchemaVersionInWalMode)
{
    { auto b = open(); }
    EXPECT_EQ(scalar(path(), u"SELECT value FROM meta WHERE key = 'schema_version'"_s),
              QString::number(LocalBackend::schemaVersion()));
    // WAL mode is stored in the file itself, so a fresh connection opened by scalar reports it.
    EXPECT_EQ(scalar(path(), u"PRAGMA journal_mode"_s), u"wal");
    // Opening again migrates nothing and keeps the rows.
    {
        auto b = open();
        signUp(*b);
    }
    // Reopening runs the migration check again; a count of one shows it dropped nothing.
    auto again = open();
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM auth_users"_s), u"1");
}

TEST_F(LocalBackendTest, RefusesAFileFromANewerVersion)
{
    { auto b = open(); }
    {
        SqliteDatabase db(path());
        // 99 stands above any schemaVersion this build knows, which must make open() refuse the
        // file.
        db.exec(u"UPDATE meta SET value = '99' WHERE key = 'schema_version'"_s);
    }
    try {
        // open() must throw; if it returns, FAIL() marks the test failed instead of letting it
        // pass silently.
        open();
        FAIL() << "a newer schema must not be opened";
    } catch (const BackendError &error) {
        EXPECT_TRUE(error.text().contains(u"newer version"_s)) << error.what();
    }
}

TEST_F(LocalBackendTest, AFailedMigrationLeavesTheFileAsItWas)
{
    // A file whose schema was half made by hand: step one cannot run, and nothing of it stays.
    {
        // The fresh temporary folder has no data subfolder yet, so it is made before
        // SqliteDatabase creates the file in it.
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(u"data"_s)));
        SqliteDatabase db(path());
        // A clientes table already present makes the first migration step unable to run.
        db.exec(u"CREATE TABLE clientes (x TEXT)"_s);
    }
    EXPECT_THROW(open(), BackendError);
    // No meta or auth_users table afterwards shows the whole migration, including the meta table,
    // was undone and not only the failing step.
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM sqlite_master WHERE name = 'meta'"_s), u"0");
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM sqlite_master WHERE name = 'auth_users'"_s), u"0");
}

TEST_F(LocalBackendTest, AFileOfTheFirstSchemaKeepsEveryRowWhenClientsGetTheirOwnersKey)
{
    // A store as the first schema left it: one account, a client with staff and an attachment.
    {
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(u"data"_s)));
        SqliteDatabase db(path());
        db.exec(u"CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"_s);
        // Step zero of the migration list is the first schema, so this rebuilds a first-schema
        // file without the later steps.
        db.exec(LocalSchema::migrationSteps().at(0));
        db.exec(u"INSERT INTO meta VALUES ('schema_version', '1');"
                "INSERT INTO clientes (id, owner_id, nome, anos, created_at, updated_at) VALUES"
                " ('7', 'u-ana', 'Café', '[2026]', '2026-01-01T00:00:00.000Z', '2026-01-02T00:00:00.000Z');"
                "INSERT INTO pessoal_por_ano (owner_id, cliente_id, ano, data) VALUES ('u-ana', '7', 2026, '[1]');"
                "INSERT INTO cliente_anexos (owner_id, cliente_id, ano, title, mime, bytes_base64, size)"
                " VALUES ('u-ana', '7', 2026, 'a.pdf', 'application/pdf', '', 0);"_s);
    }
    { auto b = open(); }
    // The version now equals the current one, so each later step ran on this file.
    EXPECT_EQ(scalar(path(), u"SELECT value FROM meta WHERE key = 'schema_version'"_s),
              QString::number(LocalBackend::schemaVersion()));
    // Three columns are joined into one text so a single scalar call checks the client's name,
    // years and updated_at together.
    EXPECT_EQ(scalar(path(), u"SELECT nome || anos || updated_at FROM clientes WHERE owner_id = 'u-ana' AND id = '7'"_s),
              u"Café[2026]2026-01-02T00:00:00.000Z");
    EXPECT_EQ(scalar(path(), u"SELECT data FROM pessoal_por_ano WHERE cliente_id = '7'"_s), u"[1]");
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM cliente_anexos"_s), u"1");

    // Another owner may use the same id now, and the rows still go with their own client.
    {
        SqliteDatabase db(path());
        db.exec(u"PRAGMA foreign_keys=ON;"
                "INSERT INTO clientes (id, owner_id, nome, created_at, updated_at) VALUES"
                " ('7', 'u-rui', 'Talho', '2026-01-01T00:00:00.000Z', '2026-01-01T00:00:00.000Z');"
                "DELETE FROM clientes WHERE owner_id = 'u-ana' AND id = '7';"_s);
    }
    // Deleting Ana's client removed her staff and attachment rows, so those rows now point at the
    // client by owner and id together.
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM pessoal_por_ano"_s), u"0");
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM cliente_anexos"_s), u"0");
    // Rui's client with the same id survives Ana's delete, since the key includes owner_id.
    EXPECT_EQ(scalar(path(), u"SELECT nome FROM clientes WHERE id = '7'"_s), u"Talho");
}

TEST_F(LocalBackendTest, StoresSaltedPbkdf2HashesWithTheDefaultCount)
{
    // Bare options leave passwordIterations at its default, which the prefix check below reads.
    LocalBackend::Options options;
    options.databasePath = path();
    LocalBackend b(options);
    await(b.signUp(u"ana@example.pt"_s, u"segredo-ana"_s, Json::object(), {}));
    await(b.signUp(u"rui@example.pt"_s, u"segredo-ana"_s, Json::object(), {}));
    const QString ana = scalar(path(), u"SELECT password_hash FROM auth_users WHERE email = 'ana@example.pt'"_s);
    const QString rui = scalar(path(), u"SELECT password_hash FROM auth_users WHERE email = 'rui@example.pt'"_s);
    // The stored form is algorithm, count, salt and hash joined by '$'; the prefix shows the
    // default count of 600000.
    EXPECT_TRUE(ana.startsWith(u"pbkdf2-sha256$600000$"_s)) << ana.toStdString();
    // Two accounts with one password store different texts, which only a salt drawn per account
    // can give.
    EXPECT_NE(ana, rui) << "same password, different salts";
    EXPECT_FALSE(ana.contains(u"segredo"_s));
    EXPECT_TRUE(PasswordHash::verify(u"segredo-ana"_s, ana));
    EXPECT_FALSE(PasswordHash::verify(u"segredo-anA"_s, ana));
}

TEST_F(LocalBackendTest, TheStoreAndItsFolderAreForTheOwnerAlone)
{
    // Owner, group and others; Qt's "user" flags repeat the owner's for the running user.
    const auto mode = [](const QString &file) { return int(QFile::permissions(file)) & 0x7077; };
    const int ownerFile = int(QFile::ReadOwner | QFile::WriteOwner);
    const int ownerFolder = ownerFile | int(QFile::ExeOwner);
    {
        auto b = open();
        signUp(*b); // a write: the journal files exist while the store is open
        EXPECT_EQ(mode(QFileInfo(path()).absolutePath()), ownerFolder);
        for (const char *suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            ASSERT_TRUE(QFileInfo::exists(path() + QLatin1StringView(suffix)));
            EXPECT_EQ(mode(path() + QLatin1StringView(suffix)), ownerFile);
        }
    }
    // A file an earlier build left readable by others is tightened at the next open.
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    auto again = open();
    EXPECT_EQ(mode(path()), ownerFile);
}

TEST(PasswordHashTest, StoredTextsWrittenByEarlierBuildsStillMatch)
{
    // Made apart from the program (PBKDF2-HMAC-SHA256 of the UTF-8 password, 32 bytes, Base64):
    // a change of the stored form, the encoding or the digest locks these accounts out.
    struct Case {
        const char16_t *password;
        const char *stored;
    };
    const Case cases[] = {
        {u"segredo-ana", "pbkdf2-sha256$1000$AAECAwQFBgcICQoLDA0ODw==$2dI58l9zX7CjsMvQlYOXANY0eELfjR19ZE9z9BS//es="},
        {u"pãssword€",
         "pbkdf2-sha256$600000$Zml4ZWQtc2FsdC0xNmJ5dA==$AoxHUpdzPRU0iikDN+v0UP4Uj8PGw5BYH4bM1lNtOmw="},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const QString stored = QString::fromLatin1(c.stored);
        EXPECT_TRUE(PasswordHash::verify(QString::fromUtf16(c.password), stored));
        // A trailing space must not match, so the password is hashed exactly as given, not
        // trimmed.
        EXPECT_FALSE(PasswordHash::verify(QString::fromUtf16(c.password) + u' ', stored));
    }
}

TEST(PasswordHashTest, MalformedStoredTextsNeverMatch)
{
    // Ten iterations keep this well-formed sample cheap; its count is read from the text when
    // verifying.
    const QString good = PasswordHash::make(u"x"_s, 10);
    // Each bad text breaks one part of the form: empty, no fields, a non-numeric count, a zero
    // count, a count too large, another algorithm, or a fifth field.
    for (const QString &bad : QStringList{u""_s, u"plain"_s, u"pbkdf2-sha256$abc$AAAA$AAAA"_s,
                               u"pbkdf2-sha256$0$AAAA$AAAA"_s, u"pbkdf2-sha256$99999999999$AAAA$AAAA"_s,
                               u"md5$10$AAAA$AAAA"_s, good + u"$extra"_s}) {
        EXPECT_FALSE(PasswordHash::verify(u"x"_s, bad)) << bad.toStdString();
    }
    // The well-formed text does verify, so each refusal above comes from its malformation and not
    // from the password.
    EXPECT_TRUE(PasswordHash::verify(u"x"_s, good));
}

TEST_F(LocalBackendTest, SignUpIsConfirmedAtOnceButDoesNotSignIn)
{
    auto b = open();
    QSignalSpy events(b.get(), &Backend::authStateChanged);
    // The mixed-case email is stored in lower case, as the check on result.user.email shows.
    const SignUpResult result = await(b->signUp(u"Ana@Example.pt"_s, u"segredo-ana"_s,
                                                Json{{"full_name", "Ana"}}, u"https://x/ok"_s));
    EXPECT_FALSE(result.session);
    EXPECT_TRUE(result.user.emailConfirmedAt);
    EXPECT_EQ(result.user.email, u"ana@example.pt");
    // No authStateChanged signal fires, because signing up does not sign in here.
    EXPECT_EQ(events.size(), 0);
    EXPECT_FALSE(b->currentSession());
    await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
    EXPECT_EQ(await(b->getUser()).userMetadata, (Json{{"full_name", "Ana"}}));
}

TEST_F(LocalBackendTest, EmailAndFunctionOperationsNameTheLocalMode)
{
    auto b = open();
    signUp(*b);
    await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
    // Each operation needs a server; the local store refuses every one with the same error code.
    std::vector<BackendError> errors = {
        failureOf(b->resendSignupConfirmation(u"ana@example.pt"_s, {})),
        failureOf(b->resetPasswordForEmail(u"ana@example.pt"_s, {})),
        failureOf(b->verifyOtp({OtpType::Recovery, u"ana@example.pt"_s, u"123456"_s, {}})),
        failureOf(b->invokeFunction(u"contact-email"_s, Json::object(), std::chrono::seconds(20))),
    };
    for (const BackendError &error : errors) {
        EXPECT_EQ(error.code(), u"local_mode");
        // The message carries both the Portuguese and the English wording of the mode's name.
        EXPECT_TRUE(error.text().contains(u"modo local"_s)) << error.what();
        EXPECT_TRUE(error.text().contains(u"local mode"_s)) << error.what();
    }
    // The function's error also names the function that was asked for.
    EXPECT_TRUE(errors[3].text().contains(u"contact-email"_s));
}

TEST_F(LocalBackendTest, KeepsTheSessionAcrossStartsUntilSignOut)
{
    // One MemorySessionStore shared by successive backends stands for what survives a restart.
    auto store = std::make_shared<MemorySessionStore>();
    QString userId;
    {
        auto b = open(store);
        signUp(*b);
        userId = await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s)).user.id;
        ASSERT_TRUE(store->kept());
    }
    // The session row stays in the file after the backend is destroyed, so a later start can match
    // it.
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM auth_sessions"_s), u"1");
    // The file holds only a hash of the refresh token, so the kept token's text never appears in
    // the column.
    EXPECT_FALSE(scalar(path(), u"SELECT refresh_token_hash FROM auth_sessions"_s)
                     .contains(store->kept()->refreshToken))
        << "only a hash of the token is on disk";
    {
        auto b = open(store);
        QSignalSpy events(b.get(), &Backend::authStateChanged);
        EXPECT_TRUE(await(b->restoreSession()));
        EXPECT_EQ(b->currentUserId(), userId);
        // Restoring emits exactly one authStateChanged signal.
        EXPECT_EQ(events.size(), 1);
        await(b->signOut());
        EXPECT_FALSE(store->kept());
    }
    auto b = open(store);
    EXPECT_FALSE(await(b->restoreSession()));
    // Signing out also deleted the session row, so nothing in the file can be restored.
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM auth_sessions"_s), u"0");
}

TEST_F(LocalBackendTest, AKeptSessionOfAnotherFileIsDroppedQuietly)
{
    auto store = std::make_shared<MemorySessionStore>();
    // A session whose refresh token this file never issued, as if kept for another database.
    AuthSession foreign;
    foreign.accessToken = u"a"_s;
    foreign.refreshToken = u"not-a-token-of-this-file"_s;
    foreign.user.id = u"u"_s;
    await(store->save(foreign));
    auto b = open(store);
    EXPECT_FALSE(await(b->restoreSession()));
    EXPECT_FALSE(b->currentSession());
    // Restoring fails without an error and also empties the store, so the next start does not try
    // it again.
    EXPECT_FALSE(store->kept());
}

TEST_F(LocalBackendTest, ExpiredAccessTokensAreRefreshedWhileTheSessionLives)
{
    auto b = open();
    signUp(*b);
    const AuthSession first = await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
    QSignalSpy events(b.get(), &Backend::authStateChanged);

    // One second past an hour after sign-in, so the access token has expired and the next query
    // must refresh it first.
    m_now = m_now.addSecs(3601);
    EXPECT_TRUE(await(b->from(u"clientes"_s).select().execute()).empty());
    ASSERT_EQ(events.size(), 1);
    // The refresh announces itself as TokenRefreshed and hands out a new access token.
    EXPECT_EQ(events[0][0].value<Backend::AuthEvent>(), Backend::AuthEvent::TokenRefreshed);
    EXPECT_NE(b->currentSession()->accessToken, first.accessToken);

    // Revoked meanwhile (signed out elsewhere): the tables answer as they answer an old token.
    {
        SqliteDatabase db(path());
        // Deleting every session row revokes the refresh token, so the next expiry cannot be
        // renewed.
        db.exec(u"DELETE FROM auth_sessions"_s);
    }
    m_now = m_now.addSecs(3601);
    const BackendError error = failureOf(b->from(u"clientes"_s).select().execute());
    // With no live session the query fails as an expired token does, with HTTP 401 and "JWT
    // expired".
    EXPECT_EQ(error.httpStatus(), 401);
    EXPECT_EQ(error.text(), u"JWT expired");
}

TEST_F(LocalBackendTest, RefreshTokensAreSingleUse)
{
    auto b = open();
    signUp(*b);
    // Spaces and capitals around the email still sign in, so the address is trimmed and
    // lower-cased before lookup.
    const AuthSession first = await(b->signInWithPassword(u"  Ana@Example.pt "_s, u"segredo-ana"_s));
    auto other = open();
    await(other->setSession(first.refreshToken));
    // The second backend already used the token, so a third setSession with it fails with
    // refresh_token_not_found.
    EXPECT_EQ(failureOf(open()->setSession(first.refreshToken)).code(), u"refresh_token_not_found");
}

TEST_F(LocalBackendTest, ClientTimestampsFollowTheClock)
{
    auto b = open();
    signUp(*b);
    await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
    // The client-supplied updated_at is ignored: both timestamps are taken from the fixture clock.
    const Json row = {{"id", "1"}, {"owner_id", toStd(b->currentUserId())}, {"nome", "A"},
                      {"updated_at", "1999-01-01T00:00:00Z"}};
    await(b->from(u"clientes"_s).upsert(row, clientesConflictTarget).execute());
    m_now = m_now.addSecs(60);
    await(b->from(u"clientes"_s).update(Json{{"nome", "B"}}).eq(u"id"_s, "1").execute());
    const Json read = await(b->from(u"clientes"_s).select(u"created_at, updated_at"_s).execute());
    ASSERT_EQ(read.size(), 1u);
    // created_at is the clock at insert; after the clock moves 60 seconds the update sets
    // updated_at one minute later, 14:06:09.
    EXPECT_EQ(read[0]["created_at"], "2026-03-07T14:05:09.000Z");
    EXPECT_EQ(read[0]["updated_at"], "2026-03-07T14:06:09.000Z");
    // A time without a zone is compared as UTC.
    EXPECT_EQ(await(b->from(u"clientes"_s).select().gte(u"updated_at"_s, "2026-03-07T14:06:00").execute()).size(), 1u);
    // A value that is not a time is refused with HTTP 400 instead of compared as text.
    EXPECT_EQ(failureOf(b->from(u"clientes"_s).select().gte(u"updated_at"_s, "ontem").execute()).httpStatus(), 400);
}

TEST_F(LocalBackendTest, AnIntegerColumnTakesOnlyWholeNumbersItCanHold)
{
    auto b = open();
    signUp(*b);
    await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
    await(b->from(u"clientes"_s).upsert(Json{{"id", "1"}, {"owner_id", toStd(b->currentUserId())}, {"nome", "A"}}, clientesConflictTarget).execute());
    const auto staffRow = [&](const Json &ano) {
        return Json{{"owner_id", toStd(b->currentUserId())}, {"cliente_id", "1"}, {"ano", ano}, {"data", Json::array()}};
    };
    // 2026.0 is whole and within range, so a double that holds an integer is accepted.
    EXPECT_NO_THROW(await(b->from(u"pessoal_por_ano"_s).insert(staffRow(2026.0)).execute()));
    // Refused: a fraction, 2^63 (one past the largest qint64), a huge negative, infinity and NaN;
    // each must give HTTP 400 with code 22P02.
    const double refused[] = {2026.5, 9223372036854775808.0, -1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (const double ano : refused) {
        SCOPED_TRACE(ano);
        const BackendError e = failureOf(b->from(u"pessoal_por_ano"_s).insert(staffRow(ano)).execute());
        EXPECT_EQ(e.httpStatus(), 400);
        EXPECT_EQ(e.code(), u"22P02");
    }
}

// A staff table without the unique key the upsert names (older databases): the save replaces
// the row by delete and insert and still writes the staff it was handed.
TEST_F(LocalBackendTest, StaffSaveWithoutTheUniqueKeyReplacesTheRow)
{
    { auto b = open(); }
    {
        SqliteDatabase db(path());
        // The table is remade without a unique key on owner, client and year, so an upsert naming
        // that key has nothing to conflict on.
        db.exec(u"DROP TABLE pessoal_por_ano; CREATE TABLE pessoal_por_ano (id INTEGER PRIMARY KEY, "
                "owner_id TEXT NOT NULL, cliente_id TEXT NOT NULL, ano INTEGER NOT NULL, "
                "data JSONTEXT NOT NULL DEFAULT '[]', updated_at TEXT)"_s);
    }
    auto b = open();
    signUp(*b);
    await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
    await(b->from(u"clientes"_s).insert(Json{{"id", "c1"}, {"nome", "A"}}).execute());
    for (const char *nome : {"Rui", "Marta"})
        await(upsertStaffRow(*b, u"c1"_s, 2026, Json::array({Json{{"nome", nome}, {"precoBase", 400000.0}}})));
    EXPECT_EQ(scalar(path(), u"SELECT count(*) FROM pessoal_por_ano"_s), u"1"_s);
    // Only Marta's list remains, and precoBase keeps its decimal point, so the number is written
    // back as a floating value.
    EXPECT_EQ(scalar(path(), u"SELECT data FROM pessoal_por_ano"_s), uR"([{"nome":"Marta","precoBase":400000.0}])"_s);
}

// Commits do not wait for the disk. The main file without its WAL is what an OS crash or power
// cut is sure to leave, so a write must reach it within the flush delay, and not at commit time.
TEST_F(LocalBackendTest, WritesReachTheMainFileWithinTheFlushDelay)
{
    {
        auto b = open();
        signUp(*b);
        await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
        await(b->from(u"clientes"_s).insert(Json{{"id", "c1"}, {"nome", "A"}}).execute());
    }
    // A copy of the main file alone, without its -wal and -shm files, shows only what has reached
    // that file.
    const QString copy = m_dir.filePath(u"main-file-alone.sqlite3"_s);
    const auto staffYearsInMainFile = [&](int ano) {
        // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
        QFile::remove(copy);
        if (!QFile::copy(path(), copy))
            return u"no copy"_s;
        return scalar(copy, u"SELECT count(*) FROM pessoal_por_ano WHERE ano = %1"_s.arg(ano));
    };
    struct Case {
        const char *name;
        std::chrono::milliseconds delay;
        int ano;
        bool flushedWhileOpen;
    };
    using namespace std::chrono_literals;
    // Each case uses its own year so the row written by the first case cannot count toward the
    // second.
    for (const Case &c : {Case{"short delay", 50ms, 2025, true}, Case{"long delay", 1h, 2026, false}}) {
        SCOPED_TRACE(c.name);
        auto b = open({}, c.delay);
        await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
        await(upsertStaffRow(*b, u"c1"_s, c.ano, Json::array({Json{{"nome", "Rui"}}})));
        // Straight after the commit the row is only in the WAL, so the main file alone still shows
        // none.
        EXPECT_EQ(staffYearsInMainFile(c.ano), u"0") << "the commit waited for the disk";
        if (c.flushedWhileOpen) {
            // With a 50 ms delay the row must reach the main file while the backend is still open,
            // checked for up to ten seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return staffYearsInMainFile(c.ano) == u"1"; }, 10000));
        } else {
            // With an hour's delay, 300 ms later the main file must still lack the row.
            QTest::qWait(300);
            EXPECT_EQ(staffYearsInMainFile(c.ano), u"0");
        }
        // Destroying the backend closes the file, which must flush the WAL into the main file.
        b.reset();
        EXPECT_EQ(staffYearsInMainFile(c.ano), u"1") << "closing flushes";
    }
}

// Lists of whole numbers are read without the JSON reader; what comes back must be what the
// reader gives (the same kinds of number), and a text it refuses stays a text.
TEST_F(LocalBackendTest, JsonColumnsReadBackAsTheJsonReaderReadsThem)
{
    auto b = open();
    signUp(*b);
    await(b->signInWithPassword(u"ana@example.pt"_s, u"segredo-ana"_s));
    await(b->from(u"clientes"_s).insert(Json{{"id", "c1"}, {"nome", "A"}}).execute());
    // Plain whole-number lists next to values at and past 64-bit limits, negatives, decimals,
    // stray spaces, a leading zero, broken, nested and non-array texts.
    const char *const stored[] = {
        "[2025,2026]", "[]", "[0]", "[7]", "[999999999999999999]", "[18446744073709551615]",
        "[99999999999999999999]", "[-1,2]", "[1.5]", "[1e3]", "[ 1]", "[1 ]", "[01]", "[1,]",
        "[,1]", "[1]]", "[[1]]", "[1,\"2\"]", "[", "]", "[1,2", "2025", "{}", "-0", "[-0]",
    };
    for (const char *text : stored) {
        SCOPED_TRACE(text);
        {
            SqliteDatabase db(path());
            SqliteStatement set(db.handle(), u"UPDATE clientes SET anos = ?"_s);
            set.bind(1, QByteArray(text));
            set.step();
        }
        const Json read = await(b->from(u"clientes"_s).select(u"anos"_s).execute());
        ASSERT_EQ(read.size(), 1u);
        const std::optional<Json> parsed = parseJson(QByteArray(text));
        // The expected value is whatever parseJson gives, or the raw text as a JSON string when it
        // refuses the input.
        const Json expected = parsed ? *parsed : Json(std::string(text));
        EXPECT_EQ(read[0]["anos"], expected);
        // dump compares the written form, so a number that prints differently fails even where the
        // values compare equal.
        EXPECT_EQ(read[0]["anos"].dump(), expected.dump());
        const auto kinds = [](const Json &v) {
            // One digit per type code, for the value and then each element, so a number read as
            // another kind of number is caught.
            std::string out(1, char('0' + int(v.type())));
            if (v.is_array()) {
                for (const Json &item : v)
                    out += char('0' + int(item.type()));
            }
            return out;
        };
        EXPECT_EQ(kinds(read[0]["anos"]), kinds(expected));
    }
}

TEST_F(LocalBackendTest, FactoryChoosesTheEmbeddedStoreForAnEmptyHostedUrl)
{
    // Only the local path is set; the hosted URL stays empty, which makes createBackend choose the
    // embedded store.
    BackendSetup setup;
    setup.localDatabasePath = path();
    auto backend = createBackend(setup);
    ASSERT_TRUE(backend);
    EXPECT_TRUE(backend->isLocal());
    // The file exists as soon as the backend is made, before any sign-up or query.
    EXPECT_TRUE(QFileInfo::exists(path()));
    EXPECT_TRUE(defaultLocalDatabasePath().endsWith(u".sqlite3"_s));
}

} // namespace
} // namespace lumedra
