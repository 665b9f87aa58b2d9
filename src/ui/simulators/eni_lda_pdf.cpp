// SPDX-License-Identifier: LicenseRef-Lumedra-Proprietary
#include "ui/simulators/eni_lda_pdf.h"

#include "core/simulators/eni_lda_report.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace lumedra {

namespace {

// Builds the styled ENI vs LDA report as PDF bytes in memory, in two passes. A `Layout` first
// wraps the header block and every report line into `QTextLayout`s and gives each wrapped line a
// page number and a top y, so the page count is known up front. The painting pass then walks the
// pages, draws the lines and rules stored for each page, and adds a footer with the page number
// and total. Every position is computed in points and multiplied by the writer's resolution / 72,
// and the page layout has zero margins, so this code places the margins itself.
constexpr double kPageW = 595.28;
constexpr double kPageH = 841.89;
constexpr double kMarginX = 32;
constexpr double kMarginY = 36;
constexpr double kFooterGap = 8;  // between the text area and the footer rule
constexpr double kFooterRow = 9;  // font size of the footer row
constexpr double kFooterRuleGap = 4;

// Builds the report font at a given point size; the size is in points, so it needs no scaling to
// device units.
QFont pdfFont(double pointSize, bool bold)
{
    QFont f;
    // A plain sans that exists on every desktop; the PDF embeds the subset it uses.
    f.setFamilies({u"Arial"_s, u"Helvetica"_s, u"DejaVu Sans"_s, u"Liberation Sans"_s});
    f.setStyleHint(QFont::SansSerif);
    // No ligatures: text copied out of the PDF must read "fi", not one ligature glyph.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

// Drops only trailing whitespace. A line made only of spaces becomes empty, and the caller then
// treats it as a blank gap rather than a paragraph.
QString rightTrimmed(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// Lays the document out once (in device units) so the page count is known before painting.
class Layout {
public:
    struct LineOp {
        int page;
        QTextLayout *layout;
        int line;
        double y; // top of the line
    };
    struct RuleOp {
        int page;
        double y;
    };

    Layout(QPaintDevice *device, double scale) : m_device(device), m_scale(scale)
    {
        m_top = kMarginY * scale;
        // The text area ends above the footer. In points: 841.89 - 36 - 4 - 9*1.4 - 8 = 781.29,
        // times `scale`.
        m_bottom = (kPageH - kMarginY - kFooterRuleGap - kFooterRow * 1.4 - kFooterGap) * scale;
        m_y = m_top;
        m_width = (kPageW - 2 * kMarginX) * scale;
    }

    void paragraph(const QString &text, const QFont &font, double spaceAfterPt)
    {
        auto layout = std::make_unique<QTextLayout>(text, font, m_device);
        QTextOption opt;
        opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(opt);
        layout->beginLayout();
        double y = 0;
        // Each line is wrapped to the full text width and stacked inside its own layout; page
        // placement happens in the next loop.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(m_width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const double h = layout->lineAt(i).height();
            // A line that does not fit starts a new page, unless it is already at the top. This
            // stops a line taller than the text area from pushing to new pages forever.
            if (m_y + h > m_bottom && m_y > m_top)
                newPage();
            m_lines.push_back({m_page, layout.get(), i, m_y});
            m_y += h;
        }
        // The layout must be kept alive because the `LineOp`s just pushed hold a raw pointer to
        // it.
        m_layouts.push_back(std::move(layout));
        space(spaceAfterPt);
    }

    void space(double pt)
    {
        m_y += pt * m_scale;
        if (m_y > m_bottom)
            newPage();
    }

    // Records a rule at the current y on the current page; the painting pass draws it across the
    // text width.
    void rule()
    {
        m_rules.push_back({m_page, m_y});
    }

    int pageCount() const { return m_page + 1; }
    const std::vector<LineOp> &lines() const { return m_lines; }
    const std::vector<RuleOp> &rules() const { return m_rules; }

private:
    void newPage()
    {
        ++m_page;
        m_y = m_top;
    }

    QPaintDevice *m_device;
    double m_scale;
    double m_top = 0, m_bottom = 0, m_y = 0, m_width = 0;
    int m_page = 0;
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    std::vector<LineOp> m_lines;
    std::vector<RuleOp> m_rules;
};

} // namespace

QByteArray styledPdfBytes(const EniLdaPdfInput &in)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setTitle(u"Relatório ENI vs LDA"_s);
        writer.setCreator(u"Lumedra"_s);
        // Converts points to device units. For example, at 1200 dpi the scale is 16.67.
        const double scale = writer.resolution() / 72.0;

        const QFont regular = pdfFont(10, false);
        const QFont heading = pdfFont(11, true);
        const QFont title = pdfFont(18, true);

        Layout lay(&writer, scale);
        lay.paragraph(in.consultor ? u"LUMEDRA - Relatório ENI vs LDA"_s : u"Relatório ENI vs LDA"_s, title, 6);
        lay.paragraph(u"Empresa: "_s + pdfSanitize(in.empresa), regular, 2);
        if (!in.responsavel.isEmpty())
            lay.paragraph(u"Cliente: "_s + pdfSanitize(in.responsavel), regular, 2);
        if (!in.email.isEmpty())
            lay.paragraph(u"Email: "_s + pdfSanitize(in.email), regular, 2);
        lay.paragraph((in.consultor ? u"Consultor"_s : u"Autor"_s) + u": "_s + pdfSanitize(in.autor), regular, 2);
        lay.paragraph(u"Ano: "_s + QString::number(in.ano), regular, 2);
        lay.paragraph(u"Gerado em: "_s + eniLdaStamp(in.now), regular, 0);
        lay.space(12);
        lay.rule();
        lay.space(8);

        // Report lines that are empty after trimming become 6 pt gaps. Heading lines use the bold
        // 11 pt font; all other lines use the regular 10 pt font.
        for (const QString &raw : eniLdaPdfLines(in.reportText)) {
            const QString line = rightTrimmed(raw);
            if (line.isEmpty()) {
                lay.space(6);
                continue;
            }
            lay.paragraph(line, eniLdaIsHeadingLine(line) ? heading : regular, 4);
        }

        QPainter painter(&writer);
        const double left = kMarginX * scale;
        const double right = (kPageW - kMarginX) * scale;
        const QPen rulePen(QColor(0x99, 0x99, 0x99), 0.6 * scale);
        const QFont footerFont = pdfFont(kFooterRow, false);
        const int total = lay.pageCount();
        const QString footerLeft = in.consultor ? u"LUMEDRA"_s : u"Relatório Técnico"_s;

        for (int page = 0; page < total; ++page) {
            if (page > 0)
                writer.newPage();
            painter.setPen(Qt::black);
            for (const auto &op : lay.lines()) {
                if (op.page != page)
                    continue;
                const QTextLine line = op.layout->lineAt(op.line);
                // `QTextLine::draw` offsets by the line's own position inside its layout, so
                // subtracting `line.y()` puts the line's top at the y chosen during layout.
                line.draw(&painter, QPointF(left, op.y - line.y()));
            }
            painter.setPen(rulePen);
            for (const auto &r : lay.rules()) {
                if (r.page == page)
                    painter.drawLine(QPointF(left, r.y), QPointF(right, r.y));
            }
            // Footer, anchored to the bottom margin.
            const double rowH = kFooterRow * 1.4 * scale;
            // The footer row is 9*1.4 = 12.6 pt tall and ends at the bottom margin, so its top is
            // at 793.29 pt. The rule sits 4 pt above that, at 789.29 pt, which is 8 pt below the
            // text area's end at 781.29 pt.
            const double rowTop = (kPageH - kMarginY) * scale - rowH;
            const double ruleY = rowTop - kFooterRuleGap * scale;
            painter.drawLine(QPointF(left, ruleY), QPointF(right, ruleY));
            painter.setPen(QColor(0x44, 0x44, 0x44));
            painter.setFont(footerFont);
            const QRectF row(left, rowTop, right - left, rowH);
            painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, footerLeft);
            painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                             u"Página %1/%2"_s.arg(page + 1).arg(total));
        }
        painter.end();
    }
    buffer.close();
    return bytes;
}

} // namespace lumedra
