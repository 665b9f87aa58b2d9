// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "ui/account/legal_documents.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>

#include <functional>

class QLabel;
class QPushButton;

namespace lumedra {

struct AppContext;
class BusyButton;
class SectionCard;

/**
 * The account area: change the password, sign out, export the account's data, request the
 * account's deletion, read the legal documents, and go to Contacts and Backups. On the embedded
 * store the deletion request removes the local account with all its rows; on a hosted project
 * it files the request for the operator.
 */
class ClientAreaPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientAreaPage)

public:
    struct Actions {
        std::function<void()> openContacts;
        std::function<void()> openBackups;     ///< null: no backups card
        std::function<QCoro::Task<>()> exportAccountData;
    };

    ClientAreaPage(AppContext &ctx, AppLang lang, Actions actions, QWidget *parent = nullptr);

    QCoro::Task<> changePassword();
    QCoro::Task<> signOut();
    QCoro::Task<> requestDeletion();
    QCoro::Task<> showDocument(LegalDocument doc);

protected:
    void retranslate() override;

private:
    QCoro::Task<> exportData();
    void toast(const QString &text);

    AppContext &m_ctx;
    Actions m_actions;
    bool m_busy = false;

    QLabel *m_title;
    QLabel *m_email;
    SectionCard *m_security;
    QPushButton *m_changePassword;
    QPushButton *m_signOut;
    SectionCard *m_privacy;
    BusyButton *m_export;
    QPushButton *m_delete;
    QLabel *m_legalHeading;
    QList<QLabel *> m_docTitles;
    QList<QLabel *> m_docDescriptions;
    QList<QPushButton *> m_docButtons;
    QPushButton *m_contacts;
    SectionCard *m_backups = nullptr;
    QPushButton *m_openBackups = nullptr;
    QLabel *m_backupsNote = nullptr;
};

} // namespace lumedra
