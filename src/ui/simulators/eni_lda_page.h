// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#pragma once

#include "core/clients/cliente.h"
#include "core/files/attachment_paths.h"
#include "core/simulators/eni_lda_model.h"
#include "core/simulators/eni_lda_report.h"
#include "ui/kit/page.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <array>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace lumedra {

struct AppContext;
class BusyButton;
class Card;
class EniLdaStorage;
class PageHost;
class SaveTimer;
class SectionCard;
class SimNumberField;
class TopBar;

/**
 * The sole trader versus company comparison of one client and year: the twenty values (the
 * computed ones read-only), an automatic summary and the report preview, redrawn 150 ms after
 * the last change. The comparison is loaded when the page opens and saved on request; the report
 * is copied, printed, e-mailed, or written as a PDF into the client's attachment folder.
 */
class EniLdaPage final : public Page
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EniLdaPage)

public:
    EniLdaPage(AppContext &ctx, QList<Cliente> &clientes, QString clienteId, int ano, AppLang lang, PageHost &host,
               QWidget *parent = nullptr);
    ~EniLdaPage() override;

    /// Replaces the redraw timer (tests drive their own); the page takes it.
    void setRedrawTimer(SaveTimer *timer);
    /// Where the attachment folders are worked out from; by default the session, the stored
    /// backup folder and the process environment.
    void setAttachmentContext(std::function<AttachmentContext()> source);

    const EniLdaModel &model() const { return m_model; }
    EniLdaStorage &storage() const { return *m_storage; }

    /// The report of the current values and its PDF.
    QString reportText() const;
    QByteArray reportPdf() const;

    // The top bar's actions.
    void copyReport();
    QCoro::Task<> printReport();
    QCoro::Task<> emailReport();
    QCoro::Task<> savePdfLocal();
    QCoro::Task<> savePdfAsAttachment();
    void clearAll();
    QCoro::Task<> save();

    void themeChanged() override;

protected:
    void retranslate() override;

private:
    struct PdfWritten {
        QString path;
        QByteArray bytes;
        QString error;
    };

    Cliente *cliente() const { return findCliente(m_clientes, m_clienteId); }
    SimNumberField *field(EniLdaCampo c) const { return m_fields[static_cast<std::size_t>(c)]; }
    EniLdaReportIdentity identity() const;
    PdfWritten writePdf();
    void fieldChanged(EniLdaCampo c);
    void refreshState();
    void redraw();
    Card *inputsCard(QWidget *parent, QLabel *&title, std::initializer_list<EniLdaCampo> campos);

    AppContext &m_ctx;
    QList<Cliente> &m_clientes;
    QString m_clienteId;
    int m_ano;
    PageHost &m_host;
    EniLdaModel m_model;
    EniLdaStorage *m_storage;
    SaveTimer *m_redrawTimer = nullptr;
    std::function<AttachmentContext()> m_attachmentContext;
    bool m_pdfBusy = false;

    TopBar *m_bar;
    QToolButton *m_copyButton;
    QToolButton *m_printButton;
    QToolButton *m_emailButton;
    QToolButton *m_pdfButton;
    QToolButton *m_attachButton;
    QToolButton *m_clearButton;
    BusyButton *m_saveButton;
    QStackedWidget *m_stack;
    Card *m_errorCard;
    QLabel *m_errorIcon;
    QLabel *m_errorText;
    QLabel *m_savedAt;
    std::array<SimNumberField *, kEniLdaCampos> m_fields{};
    QLabel *m_estruturaTitle;
    QLabel *m_needTitle;
    QLabel *m_eniTitle;
    QLabel *m_ldaTitle;
    SectionCard *m_advanced;
    QPushButton *m_resetButton;
    QLabel *m_advancedNote;
    QLabel *m_growthTitle;
    QLabel *m_summaryTitle;
    QList<QLabel *> m_summaryLabels;
    QList<QLabel *> m_summaryValues;
    QLabel *m_previewTitle;
    QPlainTextEdit *m_preview;
};

} // namespace lumedra
