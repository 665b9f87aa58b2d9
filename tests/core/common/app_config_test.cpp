// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/app_config.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumedra;
using namespace Qt::Literals::StringLiterals;

namespace {

// Every call writes the same file name, replacing the previous content. EXPECT is used because
// gtest ASSERT macros only work in functions returning void.
QString writeFile(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(u"lumedra.json"_s);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
}

} // namespace

TEST(AppConfig, BuiltInDefaultsSelectTheEmbeddedStore)
{
    // An empty path and an empty environment leave only the built-in values, with no warnings.
    const auto load = loadAppConfig(QString(), QProcessEnvironment());
    EXPECT_TRUE(load.warnings.isEmpty()) << load.warnings.join(u"; "_s).toStdString();
    EXPECT_TRUE(load.config.usesEmbeddedStore());
    EXPECT_EQ(load.config.institutionalDomains.size(), 17);
    EXPECT_TRUE(load.config.institutionalDomains.contains(u"ulisboa.pt"_s));
    EXPECT_EQ(load.config.stockQuoteHost, u"https://stooq.com"_s);
}

TEST(AppConfig, FileOverridesBuiltInAndEnvironmentOverridesFile)
{
    QTemporaryDir dir;
    // The domains come in mixed case, with spaces and a duplicate. The unknown key adds no
    // warning.
    const QString file = writeFile(dir, R"({"hosted_url": "https://file.example", "author_name": "From File",
                                            "institutional_domains": ["A.PT", " b.pt ", "a.pt"], "unknown": 1})");
    QProcessEnvironment env;
    env.insert(u"LUMEDRA_HOSTED_URL"_s, u"https://env.example"_s);
    // Values from the environment are trimmed as well.
    env.insert(u"LUMEDRA_OWNER_EMAIL"_s, u" owner@x.pt "_s);

    const auto load = loadAppConfig(file, env);
    EXPECT_TRUE(load.warnings.isEmpty());
    EXPECT_EQ(load.config.hostedUrl, u"https://env.example"_s);  // env beats file
    EXPECT_EQ(load.config.authorName, u"From File"_s);           // file beats built-in
    EXPECT_EQ(load.config.ownerEmail, u"owner@x.pt"_s);
    EXPECT_EQ(load.config.operatorEmail, u"suporte@lumedra.pt"_s); // built-in kept
    // Domains are lowercased, trimmed and deduplicated, keeping the first-seen order.
    EXPECT_EQ(load.config.institutionalDomains, (QStringList{u"a.pt"_s, u"b.pt"_s}));
    EXPECT_FALSE(load.config.usesEmbeddedStore());

    // The environment list is split on commas and empty items are dropped, and it replaces the
    // file's list.
    env.insert(u"LUMEDRA_INSTITUTIONAL_DOMAINS"_s, u"x.pt, Y.pt,,"_s);
    EXPECT_EQ(loadAppConfig(file, env).config.institutionalDomains, (QStringList{u"x.pt"_s, u"y.pt"_s}));

    // An empty hosted URL from the environment brings back the embedded store.
    env.insert(u"LUMEDRA_HOSTED_URL"_s, u""_s);
    EXPECT_TRUE(loadAppConfig(file, env).config.usesEmbeddedStore());
}

TEST(AppConfig, InvalidUserFileIsSkippedWholeWithAWarning)
{
    QTemporaryDir dir;
    // The three bad files are malformed JSON, a number for hosted_url, and a top-level array. In
    // each case the whole file is ignored, so even its valid author_name is not applied, and the
    // single warning names the file path.
    for (const QByteArray &bad : {QByteArray("{not json"), QByteArray(R"({"author_name": "X", "hosted_url": 5})"),
                                  QByteArray("[1,2]")}) {
        const QString file = writeFile(dir, bad);
        const auto load = loadAppConfig(file, QProcessEnvironment());
        ASSERT_EQ(load.warnings.size(), 1) << bad.constData();
        EXPECT_TRUE(load.warnings.first().contains(file));
        EXPECT_EQ(load.config.authorName, u"Equipa Lumedra"_s); // nothing of the bad file applied
        EXPECT_TRUE(load.config.usesEmbeddedStore());
    }
}

TEST(AppConfig, EveryKeyHasAnEnvironmentVariable)
{
    // Each key's environment variable is set to v.pt, and the value must reach one of the fields
    // listed. A new key whose field is not added to this list makes the test fail.
    for (const auto &k : appConfigKeys()) {
        QProcessEnvironment env;
        env.insert(QString::fromLatin1(k.envVar), u"v.pt"_s);
        const AppConfig c = loadAppConfig(QString(), env).config;
        const QString key = QString::fromLatin1(k.jsonKey);
        const QStringList values = {c.hostedUrl, c.hostedAnonKey, c.releaseFeedUrl, c.authorName,
                                    c.authorTaxNumber, c.ownerEmail, c.consultantLabel,
                                    c.signupConfirmationUrl, c.operatorName, c.operatorEmail,
                                    c.operatorSite, c.cryptoQuoteHost, c.stockQuoteHost,
                                    c.institutionalDomains.join(u',')};
        EXPECT_TRUE(values.contains(u"v.pt"_s)) << k.jsonKey;
    }
}

TEST(AppConfig, AHostedAddressMustBeHttpsUnlessItIsThisMachine)
{
    struct Case {
        const char *url;
        bool usable;
    };
    const Case cases[] = {
        {"", true}, // the embedded store
        {"https://abc.supabase.co", true},
        {"HTTPS://abc.supabase.co/", true},
        {"http://127.0.0.1:54321", true},
        {"http://127.8.9.10", true},
        {"http://localhost:8000", true},
        {"http://[::1]:8000", true},
        {"http://abc.supabase.co", false},
        {"http://192.168.1.20:8000", false},
        {"http://127.0.0.1.example.com", false},
        {"ftp://abc.supabase.co", false},
        {"abc.supabase.co", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        AppConfig config;
        config.hostedUrl = QString::fromLatin1(c.url);
        const std::optional<QString> problem = hostedUrlProblem(config);
        EXPECT_EQ(!problem.has_value(), c.usable);
        if (problem) {
            // Any problem text must quote the trimmed URL.
            EXPECT_TRUE(problem->contains(config.hostedUrl.trimmed())) << problem->toStdString();
        }
    }
}

