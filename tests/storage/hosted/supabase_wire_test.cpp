// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
// The hosted client's wire pieces that need no server: encoding, errors, PKCE, pasted links.
#include "storage/backend_factory.h"
#include "storage/hosted/supabase_backend.h"
#include "storage/hosted/supabase_wire.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {
namespace {

// Each case pairs a raw value with the exact bytes encodeQueryComponent must give. ':', '+', '@',
// ',', space, parentheses, '%', '&' and '=' are percent-escaped. A non-ASCII letter becomes one
// escape per UTF-8 byte, so 'é' turns into two escapes. Letters, digits and '-', '_', '.', '~'
// pass through unchanged.
TEST(SupabaseWire, QueryValuesAreEncodedSoTheServerReadsThemBack)
{
    struct Case {
        const char16_t *value;
        const char *encoded;
    } cases[] = {
        {u"2026-01-01T00:00:00+00:00", "2026-01-01T00%3A00%3A00%2B00%3A00"},
        {u"a+b@x.pt", "a%2Bb%40x.pt"},
        {u"Silva, Lda (Porto)", "Silva%2C%20Lda%20%28Porto%29"},
        {u"100% & =", "100%25%20%26%20%3D"},
        {u"é", "%C3%A9"},
        {u"a-b_c.d~e", "a-b_c.d~e"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(encodeQueryComponent(QString::fromUtf16(c.value)), QByteArray(c.encoded));
    // encodeQuery joins the pairs with '=' and '&' in the order given and escapes each value. The
    // '+' in "eq.a+b" becomes %2B, while the dots and underscores of the order value stay literal.
    // A bare '+' left in a query can be read back as a space.
    EXPECT_EQ(encodeQuery({{u"nome"_s, u"eq.a+b"_s}, {u"order"_s, u"created_at.asc.nullslast"_s}}),
              "nome=eq.a%2Bb&order=created_at.asc.nullslast");
}

// restQueryItems turns one request into an ordered item list: the select list with its spaces
// removed, then one item per filter in the order written, then order, then limit.
TEST(SupabaseWire, TableRequestsBecomeTheRestQuery)
{
    TableRequest select;
    select.table = u"pessoal_por_ano"_s;
    select.columns = u"data, updated_at"_s;
    // Each kind of filter value is written differently. Strings and numbers follow "eq." or "gte."
    // as text. A null becomes "is.null" rather than "eq.null", and a boolean becomes the word
    // "true".
    select.filters = {{u"owner_id"_s, TableFilter::Op::Eq, "u-1"}, {u"ano"_s, TableFilter::Op::Eq, 2026},
                      {u"updated_at"_s, TableFilter::Op::Gte, "2026-01-01T00:00:00Z"},
                      {u"nif"_s, TableFilter::Op::Eq, nullptr}, {u"ativo"_s, TableFilter::Op::Eq, true}};
    // The two flags of each order entry are traced in the expected list. (true, true) gives
    // "created_at.asc.nullslast" and (false, false) gives "nome.desc.nullsfirst". Both entries
    // share one comma-joined order item.
    select.order = {{u"created_at"_s, true, true}, {u"nome"_s, false, false}};
    select.limit = 2;
    const QList<QueryItem> expected = {
        {u"select"_s, u"data,updated_at"_s},      {u"owner_id"_s, u"eq.u-1"_s},
        {u"ano"_s, u"eq.2026"_s},                 {u"updated_at"_s, u"gte.2026-01-01T00:00:00Z"_s},
        {u"nif"_s, u"is.null"_s},                 {u"ativo"_s, u"eq.true"_s},
        {u"order"_s, u"created_at.asc.nullslast,nome.desc.nullsfirst"_s}, {u"limit"_s, u"2"_s}};
    EXPECT_EQ(restQueryItems(select), expected);
    // A plain select sends no Prefer header at all.
    EXPECT_TRUE(restPreferHeader(select).isEmpty());

    // An upsert names its columns from the payload rows. The first row has id and nome and the
    // second only id, so columns is "id","nome", each name quoted. on_conflict is the given list
    // with its spaces removed.
    TableRequest upsert;
    upsert.kind = TableRequest::Kind::Upsert;
    upsert.onConflict = u"owner_id, cliente_id, ano"_s;
    upsert.payload = Json::array({{{"id", "1"}, {"nome", "A"}}, {{"id", "2"}}});
    EXPECT_EQ(restQueryItems(upsert), (QList<QueryItem>{{u"columns"_s, uR"("id","nome")"_s},
                                                         {u"on_conflict"_s, u"owner_id,cliente_id,ano"_s}}));
    // Without returning, Prefer asks for a minimal answer and for rows that clash on the conflict
    // columns to be merged.
    EXPECT_EQ(restPreferHeader(upsert), "return=minimal,resolution=merge-duplicates");
    // With returning set, the first item becomes select=* and Prefer asks for the rows back
    // instead of a minimal answer.
    upsert.payload = Json::array({{{"id", "1"}}, {{"id", "2"}}});
    upsert.returning = true;
    EXPECT_EQ(restQueryItems(upsert).first(), (QueryItem{u"select"_s, u"*"_s}));
    EXPECT_EQ(restPreferHeader(upsert), "return=representation,resolution=merge-duplicates");

    // A name like this one is accepted. The rejected names cover empty text, a space with a
    // semicolon, path segments, a query mark and a non-ASCII letter: any of them would change the
    // request path once spliced into it.
    EXPECT_TRUE(isPlainTableName(u"carteira_digital_por_ano"_s));
    for (const QString &bad : {u""_s, u"clientes; drop"_s, u"../auth/v1/user"_s, u"clientes?select=x"_s, u"tabela_é"_s})
        EXPECT_FALSE(isPlainTableName(bad)) << bad.toStdString();
}

// backendErrorFrom reads several JSON shapes: code with message, error_code with msg, and error
// with error_description. A numeric "code" gives an empty code() rather than the number, and a
// string error_code is used instead. Bodies that are not JSON give "HTTP <status>" plus one short
// line when one can be found. That line is the HTML title when there is one (the 503 case uses it
// over the h1), else the text left after tags are stripped, else the first line. Nothing left, as
// with "<p> </p>", gives the bare status.
TEST(SupabaseWire, ErrorsOfEveryServerGenerationKeepTheServersWords)
{
    struct Case {
        int status;
        const char *body;
        const char16_t *code;
        const char16_t *message;
    } cases[] = {
        {400, R"({"code":"invalid_credentials","message":"Invalid login credentials"})", u"invalid_credentials",
         u"Invalid login credentials"},
        {400, R"({"code":400,"error_code":"email_not_confirmed","msg":"Email not confirmed"})", u"email_not_confirmed",
         u"Email not confirmed"},
        {400, R"({"error":"invalid_grant","error_description":"Invalid login credentials"})", u"invalid_grant",
         u"Invalid login credentials"},
        {401, R"({"code":"PGRST303","details":null,"hint":null,"message":"JWT expired"})", u"PGRST303", u"JWT expired"},
        {400, R"({"code":"42P10","details":null,"hint":null,"message":"there is no unique or exclusion constraint matching the ON CONFLICT specification"})",
         u"42P10", u"there is no unique or exclusion constraint matching the ON CONFLICT specification"},
        {401, R"({"message":"No API key found in request","hint":"No `apikey` request header or url param was found."})",
         u"", u"No API key found in request"},
        {401, R"({"code":401,"message":"Invalid JWT"})", u"", u"Invalid JWT"},
        // A proxy's page: the status and one short plain line, never the page itself.
        {502, "<html>Bad gateway</html>", u"", u"HTTP 502: Bad gateway"},
        {503,
         "<!DOCTYPE html>\n<html><head><style>body{color:red}</style><title>503 Service Unavailable</title></head>\n"
         "<body><h1>Service Unavailable</h1><p>The server is down for maintenance.</p></body></html>",
         u"", u"HTTP 503: 503 Service Unavailable"},
        {500, "upstream timed out\nsecond line", u"", u"HTTP 500: upstream timed out"},
        {500, "", u"", u"HTTP 500"},
        {500, "<p> </p>", u"", u"HTTP 500"},
    };
    // A 300-character line is cut. The expected text keeps 119 characters and adds an ellipsis, so
    // 120 characters follow "HTTP 500: ".
    const BackendError longLine = backendErrorFrom(500, QByteArray(300, 'x'));
    EXPECT_EQ(longLine.text(), u"HTTP 500: "_s + QString(119, u'x') + u'…');
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body);
        const BackendError e = backendErrorFrom(c.status, QByteArray(c.body));
        EXPECT_EQ(e.httpStatus(), c.status);
        EXPECT_EQ(e.code(), QString::fromUtf16(c.code));
        EXPECT_EQ(e.text(), QString::fromUtf16(c.message));
    }
    // details and hint are kept apart from the message, and a JSON null hint reads as an empty
    // string.
    const BackendError dup = backendErrorFrom(
        409, R"({"code":"23505","details":"Key (id)=(5) already exists.","hint":null,"message":"duplicate key"})");
    EXPECT_EQ(dup.details(), u"Key (id)=(5) already exists.");
    EXPECT_TRUE(dup.hint().isEmpty());

    // Status 401, code PGRST301 and "JWT expired" together count as expiry. A 403 with another
    // code but the same message does not count, and neither does a 401 with PGRST301 but another
    // message.
    EXPECT_TRUE(isJwtExpired(backendErrorFrom(401, R"({"code":"PGRST301","message":"JWT expired"})")));
    EXPECT_FALSE(isJwtExpired(backendErrorFrom(403, R"({"code":"bad_jwt","message":"JWT expired"})")));
    EXPECT_FALSE(isJwtExpired(backendErrorFrom(401, R"({"code":"PGRST301","message":"No suitable key"})")));
}

// The fixed verifier/challenge pair was computed outside the code under test. Fresh pairs must
// differ from each other and have verifiers of 43 to 128 characters inclusive. Each pair's
// challenge must be the one derived from its own verifier.
TEST(SupabaseWire, PkceChallengeIsTheBase64UrlOfTheVerifiersSha256)
{
    // Expected value computed independently (Python hashlib + base64.urlsafe_b64encode).
    EXPECT_EQ(pkceChallengeFor(u"M25iVXpKU3puUjFaYWg3T1NDTDQ2RnFhU2pHWERlMjVmMDNOSWZXQjY0Yw"_s),
              u"3AlSgCMMR304KmBqM4OP9wp9zZ20f7vEdYP9HbMPnaw");
    const PkcePair a = makePkcePair();
    const PkcePair b = makePkcePair();
    EXPECT_NE(a.verifier, b.verifier);
    EXPECT_GE(a.verifier.size(), 43);
    EXPECT_LE(a.verifier.size(), 128);
    EXPECT_EQ(a.challenge, pkceChallengeFor(a.verifier));
}

// pastedLinkParameters takes a whole link, a bare fragment or bare key=value text, with
// surrounding spaces trimmed. When a query and a fragment both hold the key, the fragment wins:
// the second case gives "f", not "q". Values are percent-decoded, so "r%2B1" gives "r+1". Text
// that lacks the key, such as a bare code or a fragment with a malformed escape, yields an empty
// value and no failure.
TEST(SupabaseWire, PastedRecoveryTextYieldsItsParameters)
{
    struct Case {
        const char16_t *pasted;
        const char *key;
        const char16_t *value;
    } cases[] = {
        {u"https://x.pt/#access_token=a.b.c&refresh_token=rt-1&type=recovery", "refresh_token", u"rt-1"},
        {u"  #https://x.pt/?refresh_token=q#refresh_token=f  ", "refresh_token", u"f"},
        {u"http://127.0.0.1:9/recuperar?code=8d1c-44&x=1", "code", u"8d1c-44"},
        {u"access_token=a&refresh_token=r%2B1", "refresh_token", u"r+1"},
        {u"#access_token=a&refresh_token=r2", "refresh_token", u"r2"},
        {u"https://x.pt/verify?token=pkce_ab12&type=recovery", "token", u"pkce_ab12"},
        {u"123456", "token", u""},
        {u"https://x.pt/#%zz", "refresh_token", u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.pasted).toStdString());
        EXPECT_EQ(queryItemValue(pastedLinkParameters(QString::fromUtf16(c.pasted)), QString::fromLatin1(c.key)),
                  QString::fromUtf16(c.value));
    }
}

// A hosted URL with an anon key makes createBackend build the hosted client. It reports itself as
// not local and starts with no session.
TEST(SupabaseWire, AConfiguredHostedUrlSelectsTheHostedClient)
{
    BackendSetup setup;
    setup.config.hostedUrl = u"http://127.0.0.1:9/"_s;
    setup.config.hostedAnonKey = u"key"_s;
    const auto backend = createBackend(setup);
    ASSERT_TRUE(dynamic_cast<SupabaseBackend *>(backend.get()));
    EXPECT_FALSE(backend->isLocal());
    EXPECT_FALSE(backend->currentSession());
}

} // namespace
} // namespace lumedra
