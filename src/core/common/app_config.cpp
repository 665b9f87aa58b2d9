// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "core/common/app_config.h"
#include "core/common/app_folders.h"

#include <QRegularExpression>
#include <QUrl>

#include "core/common/json_read.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Maps each text-valued JSON key to its field, or null for an unknown key. institutional_domains
// is not listed here because it is a list and is handled on its own.
QString *fieldFor(AppConfig &c, std::string_view key)
{
    if (key == "hosted_url") return &c.hostedUrl;
    if (key == "hosted_anon_key") return &c.hostedAnonKey;
    if (key == "release_feed_url") return &c.releaseFeedUrl;
    if (key == "author_name") return &c.authorName;
    if (key == "author_tax_number") return &c.authorTaxNumber;
    if (key == "owner_email") return &c.ownerEmail;
    if (key == "consultant_label") return &c.consultantLabel;
    if (key == "signup_confirmation_url") return &c.signupConfirmationUrl;
    if (key == "operator_name") return &c.operatorName;
    if (key == "operator_email") return &c.operatorEmail;
    if (key == "operator_site") return &c.operatorSite;
    if (key == "crypto_quote_host") return &c.cryptoQuoteHost;
    if (key == "stock_quote_host") return &c.stockQuoteHost;
    return nullptr;
}

// Entries are trimmed and lowercased, and empty entries and repeats are dropped, keeping the first
// occurrence's place: " Uni.PT", "uni.pt", "" give ["uni.pt"].
QStringList normaliseDomains(const QStringList &in)
{
    QStringList out;
    for (const QString &d : in) {
        const QString v = d.trimmed().toLower();
        if (!v.isEmpty() && !out.contains(v))
            out << v;
    }
    return out;
}

// Applies the keys present in one JSON object; unknown keys are ignored so an older
// program reads a newer file.
QString applyJson(AppConfig &c, const Json &obj)
{
    if (!obj.is_object())
        return u"the top level is not a JSON object"_s;
    // The first bad value returns its message at once, and keys handled before it are already
    // written to c.
    for (const auto &[key, value] : obj.items()) {
        if (key == "institutional_domains") {
            if (!value.is_array())
                return u"\"institutional_domains\" is not a list"_s;
            QStringList domains;
            for (const auto &d : value) {
                if (!d.is_string())
                    return u"\"institutional_domains\" holds a value that is not text"_s;
                domains << toQ(d.get_ref<const std::string &>());
            }
            // The list replaces the earlier one instead of merging with it.
            c.institutionalDomains = normaliseDomains(domains);
            continue;
        }
        // Keys that are neither domains nor known to fieldFor fall through and are ignored. Text
        // values are stored trimmed.
        if (QString *field = fieldFor(c, key)) {
            if (!value.is_string())
                return u"\"%1\" is not text"_s.arg(toQ(key));
            *field = toQ(value.get_ref<const std::string &>()).trimmed();
        }
    }
    return {};
}

} // namespace

const QList<AppConfigKey> &appConfigKeys()
{
    // Each entry pairs a JSON key with its environment variable. The list is built once, and
    // loadAppConfig applies variables in this order.
    static const QList<AppConfigKey> keys = {
        {"hosted_url", "LUMEDRA_HOSTED_URL"},
        {"hosted_anon_key", "LUMEDRA_HOSTED_ANON_KEY"},
        {"release_feed_url", "LUMEDRA_RELEASE_FEED_URL"},
        {"author_name", "LUMEDRA_AUTHOR_NAME"},
        {"author_tax_number", "LUMEDRA_AUTHOR_TAX_NUMBER"},
        {"owner_email", "LUMEDRA_OWNER_EMAIL"},
        {"consultant_label", "LUMEDRA_CONSULTANT_LABEL"},
        {"signup_confirmation_url", "LUMEDRA_SIGNUP_CONFIRMATION_URL"},
        {"operator_name", "LUMEDRA_OPERATOR_NAME"},
        {"operator_email", "LUMEDRA_OPERATOR_EMAIL"},
        {"operator_site", "LUMEDRA_OPERATOR_SITE"},
        {"crypto_quote_host", "LUMEDRA_CRYPTO_QUOTE_HOST"},
        {"stock_quote_host", "LUMEDRA_STOCK_QUOTE_HOST"},
        {"institutional_domains", "LUMEDRA_INSTITUTIONAL_DOMAINS"},
    };
    return keys;
}

QString applyUserConfig(AppConfig &config, const QByteArray &text)
{
    QString error;
    const auto json = parseJson(text, &error);
    // Apply to a copy so a file that is half wrong changes nothing.
    AppConfig candidate = config;
    // A JSON parse failure reports the parser's message, and nothing is applied.
    const QString problem = json ? applyJson(candidate, *json) : error;
    // An empty problem means success, and the whole copy replaces config.
    if (problem.isEmpty())
        config = candidate;
    return problem;
}

AppConfigLoad loadAppConfig(const QString &userFile, const QProcessEnvironment &env)
{
    AppConfigLoad result;

    // The built-in file is a Qt resource applied straight onto the defaults, not through a copy.
    QFile builtIn(u":/config/lumedra.json"_s);
    if (builtIn.open(QIODevice::ReadOnly)) {
        QString error;
        const auto json = parseJson(builtIn.readAll(), &error);
        const QString problem = json ? applyJson(result.config, *json) : error;
        if (!problem.isEmpty())
            result.warnings << u"built-in configuration: %1"_s.arg(problem);
    } else {
        result.warnings << u"built-in configuration is missing"_s;
    }

    // A user file that does not exist is skipped without a warning; one that exists but cannot be
    // opened adds a warning.
    if (!userFile.isEmpty() && QFile::exists(userFile)) {
        QFile f(userFile);
        if (!f.open(QIODevice::ReadOnly)) {
            result.warnings << u"%1: cannot be read (%2)"_s.arg(userFile, f.errorString());
        } else {
            // The user file goes on top of the built-in values, all or nothing.
            const QString problem = applyUserConfig(result.config, f.readAll());
            if (!problem.isEmpty())
                result.warnings << u"%1: ignored, %2"_s.arg(userFile, problem);
        }
    }

    // Environment variables come last, so they override both files. A variable that is set but
    // empty still empties its field.
    for (const AppConfigKey &k : appConfigKeys()) {
        const QString var = QString::fromLatin1(k.envVar);
        if (!env.contains(var))
            continue;
        const QString value = env.value(var).trimmed();
        // The domains variable is split on commas, dropping empty pieces, then normalised the same
        // way as the file's list.
        if (std::string_view(k.jsonKey) == "institutional_domains")
            result.config.institutionalDomains = normaliseDomains(value.split(u',', Qt::SkipEmptyParts));
        else if (QString *field = fieldFor(result.config, k.jsonKey))
            *field = value;
    }
    return result;
}

QString defaultUserConfigFile()
{
    const QString dir = appFolder(AppFolder::config);
    // With no config folder the result is empty, which loadAppConfig treats as no user file.
    return dir.isEmpty() ? QString() : QDir(dir).filePath(u"lumedra.json"_s);
}

std::optional<QString> hostedUrlProblem(const AppConfig &config)
{
    // No check is made when usesEmbeddedStore() is true.
    if (config.usesEmbeddedStore())
        return std::nullopt;
    // Strict mode makes malformed text give an invalid URL instead of a corrected one.
    const QUrl url(config.hostedUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http"))
        return u"The hosted back end's address (%1) is not a web address."_s.arg(config.hostedUrl.trimmed());
    if (scheme == u"https")
        return std::nullopt;
    // Plain http is accepted only for loopback hosts: localhost, ::1, or an address matching
    // 127.n.n.n.
    static const QRegularExpression loopbackV4(u"^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"_s);
    const QString host = url.host().toLower();
    if (host == u"localhost" || host == u"::1" || loopbackV4.match(host).hasMatch())
        return std::nullopt;
    return u"The hosted back end's address (%1) uses plain http, which would send passwords and "
           u"tokens unencrypted; use https."_s.arg(config.hostedUrl.trimmed());
}

} // namespace lumedra
