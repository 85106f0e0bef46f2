#include "platform/report/output.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/report/fonts.h"
#include "platform/report/picture.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"

namespace report {

namespace {

void SetColor(cairo_t* cr, TColor c) {
    cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Draws pages on one cairo surface; each picture is decoded once, so a logo
// repeated on every page is embedded once in a PDF.
class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}
    ~Painter() {
        for (auto& [data, surface] : pictures_)
            if (surface) cairo_surface_destroy(surface);
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void Draw(const TPage& page) {
        for (const auto& item : page.Items) std::visit([this](const auto& r) { Draw(r); }, item);
    }

private:
    void Draw(const TTextRun& r) {
        if (r.Text.empty()) return;
        cairo_save(cr_);
        if (r.Clip) {
            cairo_rectangle(cr_, r.Clip->Left, r.Clip->Top, r.Clip->Width, r.Clip->Height);
            cairo_clip(cr_);
        }
        cairo_set_font_face(cr_, FontFace(r.Font));
        cairo_set_font_size(cr_, r.Font.Size);
        cairo_set_font_options(cr_, FontOptions());
        SetColor(cr_, r.Font.Color);
        cairo_move_to(cr_, r.X, r.Baseline);
        cairo_show_text(cr_, r.Text.c_str());
        cairo_restore(cr_);
    }

    void Draw(const TLineRun& r) {
        cairo_set_line_width(cr_, r.Width);
        SetColor(cr_, r.Color);
        cairo_move_to(cr_, r.X1, r.Y1);
        cairo_line_to(cr_, r.X2, r.Y2);
        cairo_stroke(cr_);
    }

    void Draw(const TRectRun& r) {
        cairo_rectangle(cr_, r.Box.Left, r.Box.Top, r.Box.Width, r.Box.Height);
        if (r.Filled) {
            SetColor(cr_, r.Fill);
            cairo_fill_preserve(cr_);
        }
        if (r.PenWidth > 0) {
            cairo_set_line_width(cr_, r.PenWidth);
            SetColor(cr_, r.Pen);
            cairo_stroke(cr_);
        }
        cairo_new_path(cr_);
    }

    void Draw(const TImageRun& r) {
        auto it = pictures_.find(r.Data);
        if (it == pictures_.end()) it = pictures_.emplace(r.Data, DecodePicture(r.Data)).first;
        cairo_surface_t* picture = it->second;
        // A picture that cannot be read leaves its place empty.
        if (!picture) return;
        const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        if (w <= 0 || h <= 0) return;
        cairo_save(cr_);
        cairo_rectangle(cr_, r.Box.Left, r.Box.Top, r.Box.Width, r.Box.Height);
        cairo_clip(cr_);
        cairo_translate(cr_, r.Box.Left, r.Box.Top);
        if (r.Stretch)
            cairo_scale(cr_, r.Box.Width / w, r.Box.Height / h);
        else
            cairo_scale(cr_, 72.0 / 96.0, 72.0 / 96.0);
        cairo_set_source_surface(cr_, picture, 0, 0);
        // A stretched picture keeps its edge colours up to the box's edges.
        if (r.Stretch) cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    void Draw(const TCheckRun& r) {
        const double side = std::min(r.Box.Width, r.Box.Height), x = r.Box.Left, y = r.Box.Top;
        cairo_set_line_width(cr_, 0.75);
        SetColor(cr_, clBlack);
        cairo_rectangle(cr_, x, y, side, side);
        cairo_stroke(cr_);
        if (!r.Checked) return;
        cairo_set_line_width(cr_, std::max(0.75, side / 8));
        cairo_move_to(cr_, x + side * 0.2, y + side * 0.55);
        cairo_line_to(cr_, x + side * 0.42, y + side * 0.78);
        cairo_line_to(cr_, x + side * 0.8, y + side * 0.22);
        cairo_stroke(cr_);
    }

    cairo_t* cr_;
    std::map<std::shared_ptr<const String>, cairo_surface_t*> pictures_;
};

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<String*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void Check(cairo_status_t status, const char* what) {
    if (status == CAIRO_STATUS_SUCCESS) return;
    const String causa = status == CAIRO_STATUS_NO_MEMORY     ? String("memória insuficiente")
                         : status == CAIRO_STATUS_WRITE_ERROR ? String("erro de gravação")
                         : "erro " + std::to_string(int(status)) + " da biblioteca gráfica";
    throw rtl::Exception(String("Erro ao gerar ") + what + ": " + causa);
}

// The file is replaced only once every byte is written: a full disk leaves
// the earlier file whole, never a cut PDF in its place.
void WriteFile(const String& path, const String& bytes) {
    const auto falha = [&](const String& causa) {
        return "Não foi possível gravar o arquivo " + path + ": " + causa + ".";
    };
    rtl::ReplaceFile(
        path,
        [&](const String& temp) {
            errno = 0;
            FILE* f = std::fopen(temp.c_str(), "wb");
            bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
            int erro = ok ? 0 : errno;
            if (f && std::fclose(f) != 0 && ok) {
                ok = false;
                erro = errno;
            }
            if (!ok) throw rtl::Exception(falha(rtl::CausaDoSistema(erro)));
        },
        falha);
}

}  // namespace

String PdfBytes(const TPages& pages, const String& title) {
    if (pages.empty()) throw rtl::Exception("O relatório não tem páginas");
    String out;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(AppendBytes, &out, pages.front().Width, pages.front().Height);
    if (!title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_t* cr = cairo_create(surface);
    {
        Painter painter(cr);
        for (const TPage& page : pages) {
            cairo_pdf_surface_set_size(surface, page.Width, page.Height);
            painter.Draw(page);
            cairo_show_page(cr);
        }
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    Check(status, "o PDF");
    return out;
}

void SavePdf(const TPages& pages, const String& path, const String& title) { WriteFile(path, PdfBytes(pages, title)); }

String PagePng(const TPage& page, double dpi) {
    const double scale = dpi / 72.0;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(page.Width * scale + 0.5), int(page.Height * scale + 0.5));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    {
        Painter painter(cr);
        painter.Draw(page);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    String out;
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png_stream(surface, AppendBytes, &out);
    cairo_surface_destroy(surface);
    Check(status, "a imagem da página");
    return out;
}

void SavePagePng(const TPage& page, const String& path, double dpi) { WriteFile(path, PagePng(page, dpi)); }

void PrintToDevice(const TPages& pages, const String& title) {
    const String device = rtl::InstallationSetting("TOREL_REPORT_PRINTER").value_or("");
    if (device.rfind("file:", 0) == 0) {
        SavePdf(pages, device.substr(5), title);
        return;
    }
    if (device.rfind("command:", 0) != 0)
        throw rtl::Exception("Nenhuma impressora de relatórios configurada (TOREL_REPORT_PRINTER)");
    const String command = device.substr(8);
    const String pdf = PdfBytes(pages, title);
    // A queue command that stops reading must not end the program.
    struct sigaction ignore = {}, old = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &old);
    // The command is the installation's own setting, run as given.
    FILE* pipe = popen(command.c_str(), "w");
    bool ok = pipe && std::fwrite(pdf.data(), 1, pdf.size(), pipe) == pdf.size();
    int status = pipe ? pclose(pipe) : -1;
    sigaction(SIGPIPE, &old, nullptr);
    if (!ok || status != 0) throw rtl::Exception("A impressão do relatório falhou: " + command);
}

}  // namespace report
