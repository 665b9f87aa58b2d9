// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/app/auth_rules.h"

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// The list of institutional domains passed to every check that needs one.
const QStringList kDomains = {u"ulisboa.pt"_s, u"up.pt"_s, u"ipleiria.pt"_s};

// A sign-up that passes every check; each case changes one or two fields of it.
SignupInput validSignup()
{
    SignupInput in;
    in.email = u"ana@gmail.com"_s;
    in.password = u"segredo"_s;
    in.fullName = u"Ana Sousa"_s;
    in.locality = u"Porto"_s;
    in.companyName = u"Sousa Lda"_s;
    in.companyNif = u"123456789"_s;
    in.phone = u"912345678"_s;
    in.sector = u"Comércio"_s;
    in.employeesCount = u"4"_s;
    return in;
}

} // namespace

TEST(AuthRules, InstitutionalDomains)
{
    struct Case { const char16_t *email; bool institutional; };
    // Only the part after the last '@' is matched, after lower-casing and trimming. A listed
    // domain must match exactly, while .edu at any depth, .edu.pt, .ac.uk, .ac, k12 school domains
    // and the .school ending count on their own; a domain that merely contains "edu" does not.
    const Case cases[] = {
        {u"a@ulisboa.pt", true},
        {u"a@ULisboa.PT ", true},          // lower-cased and trimmed
        {u"a@fc.ulisboa.pt", false},       // a sub-domain of a listed one is not listed
        {u"a@x.edu", true},
        {u"a@cs.harvard.edu", true},
        {u"a@school.edu.pt", true},
        {u"a@ox.ac.uk", true},
        {u"a@foo.ac", true},
        {u"a@district.k12.ca.us", true},
        {u"a@my.school", true},
        {u"a@gmail.com", false},
        {u"a@education.pt", false},
        {u"no-at-sign.edu", false},
        {u"x@y@up.pt", true},              // the part after the last "@"
    };
    for (const Case &c : cases)
        EXPECT_EQ(isInstitutionalEmail(QString::fromUtf16(c.email), kDomains), c.institutional) << QString::fromUtf16(c.email).toStdString();
}

TEST(AuthRules, SignupChecksRunInOrderAndStopAtTheFirst)
{
    struct Case {
        const char *what;
        std::function<void(SignupInput &)> change;
        std::optional<QString> message;
    };
    const QString badEmail = u"Email inválido."_s;
    const QString shortPw = u"A palavra-passe deve ter pelo menos 6 caracteres."_s;
    const QString fillAll = u"Preenche todos os campos."_s;
    const QString badNif = u"NIF inválido (tem de ter 9 dígitos)."_s;
    const std::vector<Case> cases = {
        {"valid", [](SignupInput &) {}, std::nullopt},
        {"five chars with @ and .", [](SignupInput &i) { i.email = u"a@b.c"_s; }, badEmail},
        {"six chars pass", [](SignupInput &i) { i.email = u"a@b.cd"_s; }, std::nullopt},
        {"no dot", [](SignupInput &i) { i.email = u"ana@gmailcom"_s; }, badEmail},
        {"email checked before password", [](SignupInput &i) { i.email = u"x"_s; i.password = u"1"_s; }, badEmail},
        {"six char password passes", [](SignupInput &i) { i.password = u"123456"_s; }, std::nullopt},
        {"five char password", [](SignupInput &i) { i.password = u"12345"_s; }, shortPw},
        {"password before institutional", [](SignupInput &i) { i.password = u"1"_s; i.email = u"a@up.pt"_s; }, shortPw},
        {"institutional before empty fields",
         [](SignupInput &i) { i.email = u"aluno@up.pt"_s; i.sector.clear(); },
         QString(u"Email institucional detetado. Alguns domínios (ex.: universidades/empresas) podem bloquear a "
                 u"confirmação. Usa Gmail/Outlook/MSN para garantir que recebes o email."_s)},
        {"blank name", [](SignupInput &i) { i.fullName = u"   "_s; }, fillAll},
        {"employees not a number", [](SignupInput &i) { i.employeesCount = u"abc"_s; }, fillAll},
        {"employees padded", [](SignupInput &i) { i.employeesCount = u" 12 "_s; }, std::nullopt},
        {"nif with inner spaces", [](SignupInput &i) { i.companyNif = u"123 456 789"_s; }, std::nullopt},
        {"nif of eight digits", [](SignupInput &i) { i.companyNif = u"12345678"_s; }, badNif},
        {"nif with a letter", [](SignupInput &i) { i.companyNif = u"12345678A"_s; }, badNif},
        {"empty fields before nif", [](SignupInput &i) { i.companyNif = u"1"_s; i.phone.clear(); }, fillAll},
    };
    for (const Case &c : cases) {
        SignupInput in = validSignup();
        c.change(in);
        // Only the first failing check's message comes back, and none when all pass.
        EXPECT_EQ(checkSignup(in, kDomains), c.message) << c.what;
    }
}

TEST(AuthRules, SignupMetadataKeepsInnerSpacesOfTheNif)
{
    SignupInput in = validSignup();
    in.companyNif = u" 123 456 789 "_s;
    in.fullName = u"  Ana Sousa "_s;
    in.employeesCount = u" 7"_s;
    // Fields are trimmed and the NIF keeps its inner spaces; the employee count is written as a
    // number, an "app" key is added, and neither email nor password is included.
    const Json meta = signupMetadata(in);
    EXPECT_EQ(dumpJson(meta),
              QByteArray(R"({"full_name":"Ana Sousa","locality":"Porto","company_name":"Sousa Lda",)"
                         R"("company_nif":"123 456 789","phone":"912345678","sector":"Comércio",)"
                         R"("employees_count":7,"app":"lumedra"})"));
}

TEST(AuthRules, RecoveryChecksInOrder)
{
    struct Case { const char *what; QString email, link, pw, confirm; std::optional<QString> pt, en; };
    // Checks run in order: email with '@', then a non-blank link, then a password of at least 8
    // (stricter than sign-up's 6), then an exact match, so a trailing space in the confirmation
    // fails.
    const std::vector<Case> cases = {
        {"no @", u"ana"_s, u"x"_s, u"12345678"_s, u"12345678"_s,
         u"Introduz o email associado à conta."_s, u"Enter the email linked to the account."_s},
        {"email before link", u" "_s, u""_s, u""_s, u""_s,
         u"Introduz o email associado à conta."_s, u"Enter the email linked to the account."_s},
        {"blank link", u"a@b.pt"_s, u"  "_s, u"1"_s, u"2"_s,
         u"Cola o link/código recebido no email."_s, u"Paste the link/code you received by email."_s},
        {"seven char password", u"a@b.pt"_s, u"123"_s, u"1234567"_s, u"1234567"_s,
         u"A palavra-passe deve ter pelo menos 8 caracteres."_s, u"Password must be at least 8 characters."_s},
        {"six chars pass sign-up but not recovery", u"a@b.pt"_s, u"123"_s, u"123456"_s, u"123456"_s,
         u"A palavra-passe deve ter pelo menos 8 caracteres."_s, u"Password must be at least 8 characters."_s},
        {"mismatch", u"a@b.pt"_s, u"123"_s, u"12345678"_s, u"12345678 "_s,
         u"As palavras-passe não coincidem."_s, u"Passwords don't match."_s},
        {"all good", u"a@b.pt"_s, u"123"_s, u"12345678"_s, u"12345678"_s, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(checkRecoveryApply(AppLang::pt, c.email, c.link, c.pw, c.confirm), c.pt) << c.what;
        EXPECT_EQ(checkRecoveryApply(AppLang::en, c.email, c.link, c.pw, c.confirm), c.en) << c.what;
    }
    EXPECT_EQ(checkRecoveryEmail(AppLang::en, u"  "_s), u"Enter a valid email."_s);
    EXPECT_EQ(checkRecoveryEmail(AppLang::pt, u"ana"_s), u"Introduz um email válido."_s);
    // The recovery email is trimmed and needs an '@' but no dot.
    EXPECT_EQ(checkRecoveryEmail(AppLang::pt, u" ana@x "_s), std::nullopt);
}

TEST(AuthRules, RecoveryLinkParameters)
{
    using P = QMap<QString, QString>;
    struct Case { const char *what; QString text; P params; };
    // Query and fragment parameters are merged and the fragment wins on the same key; '%' escapes
    // and '+' are decoded, and a bad escape is kept as text. Text that does not parse as a URL,
    // such as one with a bad port, is read whole as a query, so the first key holds everything
    // before '='. A leading '#' and outer spaces are dropped, and text without '=' gives nothing.
    const std::vector<Case> cases = {
        {"query only", u"https://app.example/reset?token=abc&type=recovery"_s,
         P{{u"token"_s, u"abc"_s}, {u"type"_s, u"recovery"_s}}},
        {"fragment tokens", u"https://app.example/cb#access_token=AT&refresh_token=RT&type=recovery"_s,
         P{{u"access_token"_s, u"AT"_s}, {u"refresh_token"_s, u"RT"_s}, {u"type"_s, u"recovery"_s}}},
        {"fragment wins over query", u"https://x.pt/cb?type=signup&code=1#type=recovery"_s,
         P{{u"type"_s, u"recovery"_s}, {u"code"_s, u"1"_s}}},
        {"percent and plus decoded", u"https://x.pt/?token_hash=a%2Bb&error_description=Email+link+expired"_s,
         P{{u"token_hash"_s, u"a+b"_s}, {u"error_description"_s, u"Email link expired"_s}}},
        {"stray percent kept", u"https://x.pt/?code=9#a=%zz&b=1"_s,
         P{{u"code"_s, u"9"_s}, {u"a"_s, u"%zz"_s}, {u"b"_s, u"1"_s}}},
        {"not a URI at all", u"http://x.pt:port/?token=1"_s, P{{u"http://x.pt:port/?token"_s, u"1"_s}}},
        {"leading # dropped", u"  #access_token=A&refresh_token=R  "_s,
         P{{u"access_token"_s, u"A"_s}, {u"refresh_token"_s, u"R"_s}}},
        {"bare code has no parameters", u"123456"_s, P{}},
        {"not a URI, read as a query", u"token=ab cd&type=recovery"_s,
         P{{u"token"_s, u"ab cd"_s}, {u"type"_s, u"recovery"_s}}},
        {"neither", u"%zz%"_s, P{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseRecoveryLinkParams(c.text), c.params) << c.what;
}

TEST(AuthRules, RecoveryPlan)
{
    // An access token with a non-empty refresh token sets a session, even when a plain token is
    // also there.
    const RecoveryPlan session = planRecovery(u"https://x.pt/#access_token=A&refresh_token=R&token=T"_s);
    EXPECT_EQ(session.kind, RecoveryPlan::Kind::setSession);
    EXPECT_EQ(session.refreshToken, u"R"_s);

    // A bare code is trimmed and verified as a token with no hash.
    const RecoveryPlan code = planRecovery(u" 654321 "_s);
    EXPECT_EQ(code.kind, RecoveryPlan::Kind::verifyToken);
    EXPECT_EQ(code.token, u"654321"_s);
    EXPECT_FALSE(code.tokenHash);

    const RecoveryPlan hashed = planRecovery(u"https://x.pt/verify?token=T1&token_hash=H1&type=recovery"_s);
    EXPECT_EQ(hashed.kind, RecoveryPlan::Kind::verifyToken);
    EXPECT_EQ(hashed.token, u"T1"_s);
    EXPECT_EQ(hashed.tokenHash, u"H1"_s);

    // Only a hash: the whole text goes as the token, the hash alongside.
    const QString onlyHash = u"https://x.pt/verify?token_hash=H2"_s;
    // With a hash but no token, the whole link text stands in as the token.
    const RecoveryPlan h2 = planRecovery(onlyHash);
    EXPECT_EQ(h2.token, onlyHash);
    EXPECT_EQ(h2.tokenHash, u"H2"_s);

    const RecoveryPlan empty = planRecovery(u"https://x.pt/#refresh_token=&token=T"_s);
    EXPECT_EQ(empty.kind, RecoveryPlan::Kind::verifyToken) << "an empty refresh token does not count";

    // An error in the link gives linkError, with the '+'-encoded description decoded into words.
    const RecoveryPlan expired = planRecovery(
        u"https://x.pt/#error=access_denied&error_code=otp_expired&error_description=Email+link+is+invalid+or+has+expired"_s);
    EXPECT_EQ(expired.kind, RecoveryPlan::Kind::linkError);
    EXPECT_EQ(expired.error, u"Email link is invalid or has expired"_s);
}
