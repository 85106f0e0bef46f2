/*
 * Prints report pages on a printer or file that the user picks in Qt's print dialog.
 * PrintReportPages sets up a high-resolution printer with the first page's paper, shows the dialog
 * with the page range bounded by the page count, clamps the chosen range, then draws each page
 * with TPintor, setting that page's paper before starting it. TPintor maps report points to device
 * pixels by the printer's resolution and draws each kind of run; pictures go through
 * report::DecodePicture and are kept per data object. No pages, a printer that cannot start or a
 * failed end throw rtl::Exception.
 */
#include "platform/ui_qt/reportprinter.h"

#include <cairo.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/report/fonts.h"
#include "platform/report/picture.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui_qt/binding.h"

namespace ui::qt {

namespace {

// TColor holds red in its low byte, then green, then blue: 0x0000FF is red and 0xFF0000 is blue.
QColor Cor(report::TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Draws pages in points on a device of another resolution; each picture
// is decoded once, by the same decoder the PDF and the preview use.
class TPintor {
public:
    // escala is device pixels per point: at 1200 dpi it is 1200 / 72, about 16.67.
    TPintor(QPainter& painter, double escala) : p_(painter), k_(escala) {}

    void Desenha(const report::TPage& page) {
        // std::visit calls the Desenha overload that matches each run's type.
        for (const auto& item : page.Items) std::visit([this](const auto& r) { Desenha(r); }, item);
    }

private:
    QPointF Ponto(double x, double y) const { return {x * k_, y * k_}; }
    QRectF Retangulo(const report::TBox& b) const { return {b.Left * k_, b.Top * k_, b.Width * k_, b.Height * k_}; }
    QPen Caneta(report::TColor cor, double largura) const {
        QPen pen(Cor(cor));
        pen.setWidthF(largura * k_);
        return pen;
    }

    void Desenha(const report::TTextRun& r) {
        if (r.Text.empty()) return;
        // save and restore keep this run's clip and font from reaching later runs.
        p_.save();
        if (r.Clip) p_.setClipRect(Retangulo(*r.Clip));
        QFont font(report::kFontFamily);
        font.setPointSizeF(r.Font.Size);
        font.setBold(r.Font.Bold);
        font.setItalic(r.Font.Italic);
        p_.setFont(font);
        p_.setPen(Cor(r.Font.Color));
        // The point given is on the text's baseline, not its top.
        p_.drawText(Ponto(r.X, r.Baseline), ToQt(r.Text));
        p_.restore();
    }

    void Desenha(const report::TLineRun& r) {
        p_.setPen(Caneta(r.Color, r.Width));
        p_.drawLine(Ponto(r.X1, r.Y1), Ponto(r.X2, r.Y2));
    }

    void Desenha(const report::TRectRun& r) {
        // A pen width of zero or less draws no outline.
        p_.setPen(r.PenWidth > 0 ? Caneta(r.Pen, r.PenWidth) : QPen(Qt::NoPen));
        p_.setBrush(r.Filled ? QBrush(Cor(r.Fill)) : QBrush(Qt::NoBrush));
        p_.drawRect(Retangulo(r.Box));
        // The brush is cleared so later rectangles, such as the check boxes, are not filled.
        p_.setBrush(Qt::NoBrush);
    }

    void Desenha(const report::TImageRun& r) {
        const QImage& imagem = Imagem(r.Data);
        // A picture that cannot be read leaves its place empty.
        if (imagem.isNull()) return;
        const QRectF caixa = Retangulo(r.Box);
        p_.save();
        p_.setClipRect(caixa);
        // Without Stretch a picture keeps its own size at 0.75 points per pixel (96 pixels per
        // inch): 200 pixels give 150 points, about 2500 device pixels at 1200 dpi; the clip cuts
        // what overflows the box.
        if (r.Stretch)
            p_.drawImage(caixa, imagem);
        else
            p_.drawImage(QRectF(caixa.topLeft(), QSizeF(imagem.width() * 0.75 * k_, imagem.height() * 0.75 * k_)),
                         imagem);
        p_.restore();
    }

    void Desenha(const report::TCheckRun& r) {
        // The check box is a square of the box's shorter side, at its top-left.
        const double lado = std::min(r.Box.Width, r.Box.Height), x = r.Box.Left, y = r.Box.Top;
        p_.setPen(Caneta(report::clBlack, 0.75));
        p_.drawRect(QRectF(Ponto(x, y), QSizeF(lado * k_, lado * k_)));
        if (!r.Checked) return;
        // The tick thickens with the square: a 16-point side gives 2 points; sides under 6 points
        // keep 0.75.
        p_.setPen(Caneta(report::clBlack, std::max(0.75, lado / 8)));
        const QPointF marca[] = {Ponto(x + lado * 0.2, y + lado * 0.55), Ponto(x + lado * 0.42, y + lado * 0.78),
                                 Ponto(x + lado * 0.8, y + lado * 0.22)};
        p_.drawPolyline(marca, 3);
    }

    // Keyed by the shared pointer, so runs sharing one data object decode it once; equal data in
    // another object is decoded again. A picture that fails is kept as a null image and not tried
    // again.
    const QImage& Imagem(const std::shared_ptr<const report::String>& dados) {
        auto it = imagens_.find(dados);
        if (it != imagens_.end()) return it->second;
        QImage imagem;
        if (cairo_surface_t* s = report::DecodePicture(dados)) {
            // Pending drawing is flushed before the pixels are read directly.
            cairo_surface_flush(s);
            const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            // Cairo's ARGB32 is premultiplied 32-bit and RGB24 leaves the top byte unused,
            // matching the two Qt formats; copy() is needed because the surface owning the pixels
            // is destroyed just after. Other formats give a null image.
            if (w > 0 && h > 0 && cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32)
                imagem = QImage(cairo_image_surface_get_data(s), w, h, cairo_image_surface_get_stride(s),
                                QImage::Format_ARGB32_Premultiplied)
                             .copy();
            else if (w > 0 && h > 0 && cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24)
                imagem = QImage(cairo_image_surface_get_data(s), w, h, cairo_image_surface_get_stride(s),
                                QImage::Format_RGB32)
                             .copy();
            cairo_surface_destroy(s);
        }
        return imagens_.emplace(dados, std::move(imagem)).first->second;
    }

    QPainter& p_;
    double k_;
    std::map<std::shared_ptr<const report::String>, QImage> imagens_;
};

// The paper of a page, as the report laid it out.
QPageLayout Papel(const report::TPage& page) {
    // A page wider than tall is landscape, with the paper size given in portrait: 842 × 595 points
    // gives a 595 × 842 size turned Landscape. Margins are zero.
    const bool deitada = page.Width > page.Height;
    const QSizeF retrato = deitada ? QSizeF(page.Height, page.Width) : QSizeF(page.Width, page.Height);
    return QPageLayout(QPageSize(retrato, QPageSize::Point), deitada ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

}  // namespace

void PrintReportPages(const report::TPages& pages, const report::String& title) {
    // Checked before the dialog shows, so pages.front() below always exists.
    if (pages.empty()) throw rtl::Exception("O relatório não tem páginas");
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ToQt(title));
    // Full page puts the drawing origin at the paper's corner rather than inside the printable
    // margins.
    printer.setFullPage(true);
    printer.setPageLayout(Papel(pages.front()));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle("Imprimir");
    // The dialog's page range can only name pages that exist.
    dialog.setMinMax(1, int(pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    // Cancelling prints nothing and raises nothing.
    if (dialog.exec() != QDialog::Accepted) return;

    int primeira = 1, ultima = int(pages.size());
    if (printer.printRange() == QPrinter::PageRange) {
        // With 10 pages, a range of 3 to 0 prints 3 to 10, and 5 to 20 prints 5 to 10.
        primeira = std::max(1, printer.fromPage());
        ultima = std::min(ultima, printer.toPage() > 0 ? printer.toPage() : ultima);
    }
    // A start past the last page, such as 12 of 10, prints nothing.
    if (primeira > ultima) return;
    // The paper of each page as the preview shows it, whatever the dialog
    // last held.
    printer.setFullPage(true);
    // The first printed page's paper must be set before painter.begin; later pages change it
    // before newPage.
    printer.setPageLayout(Papel(pages[size_t(primeira - 1)]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw rtl::Exception("Não foi possível imprimir em " +
                             FromQt(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
    painter.setRenderHint(QPainter::Antialiasing);
    // Report coordinates are points, 72 to the inch.
    const double escala = printer.resolution() / 72.0;
    TPintor pintor(painter, escala);
    for (int n = primeira; n <= ultima; ++n) {
        if (n > primeira) {
            printer.setPageLayout(Papel(pages[size_t(n - 1)]));
            printer.newPage();
        }
        pintor.Desenha(pages[size_t(n - 1)]);
    }
    // end() finishes the job; its failure is raised rather than ignored.
    if (!painter.end()) throw rtl::Exception("A impressão do relatório falhou");
}

}  // namespace ui::qt
