/*
 * Turns prepared pages into PDF bytes, a PDF file, a PNG of one page, or a print job. Each output
 * creates a cairo surface and context, and a Painter draws every primitive of each page in list
 * order. Afterwards cairo's status is read, and any failure becomes rtl::Exception through Check.
 * File outputs go through WriteFile, which writes into the temporary path handed over by
 * rtl::ReplaceFile and throws with the system's cause when an open, write, flush or close fails.
 * PrintToDevice builds the PDF in memory and hands it to the device named by the installation
 * setting.
 */
#include "platform/report/output.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

#include "platform/report/fonts.h"
#include "platform/report/picture.h"
#include "platform/rtl/devices.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"

namespace report {

namespace {

// Draws pages on one cairo surface; each picture is decoded once, so a logo
// repeated on every page is embedded once in a PDF. The colour and the font
// are set when they change, not for every text.
class Painter {
public:
    explicit Painter(cairo_t* cr) : cr_(cr) {}
    // Pictures that could not be decoded are cached as null, so only real surfaces are destroyed.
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
    // cairo's state saved until the end of the scope, and what is known of it.
    class Saved {
    public:
        // cairo_restore puts back cairo's own font and source, so the painter's record of them is
        // put back too; otherwise SetFont and SetColor could skip a change that cairo no longer
        // has.
        explicit Saved(Painter& p) : p_(p), font_(p.font_), color_(p.color_) { cairo_save(p.cr_); }
        ~Saved() {
            cairo_restore(p_.cr_);
            p_.font_ = font_;
            p_.color_ = color_;
        }
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;

    private:
        Painter& p_;
        std::optional<TFontStyle> font_;
        std::optional<TColor> color_;
    };

    // TColor is 0x00BBGGRR, so the low byte is red. For example, 0x0000FF gives rgb(1, 0, 0), and
    // clSilver 0xC0C0C0 gives 192/255 for each channel.
    void SetColor(TColor c) {
        if (color_ == c) return;
        cairo_set_source_rgb(cr_, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
        color_ = c;
    }

    // SameFace ignores colour, so texts that differ only in colour keep the face and change only
    // the source.
    void SetFont(const TFontStyle& f) {
        if (font_ && font_->SameFace(f)) return;
        cairo_set_font_face(cr_, FontFace(f));
        cairo_set_font_size(cr_, f.Size);
        cairo_set_font_options(cr_, FontOptions());
        font_ = f;
    }

    void Draw(const TTextRun& r) {
        if (r.Text.empty()) return;
        // The clip lives inside a Saved, so it ends with this text. The font and colour set under
        // it are forgotten with it.
        std::optional<Saved> clipped;
        if (r.Clip) {
            clipped.emplace(*this);
            cairo_rectangle(cr_, r.Clip->Left, r.Clip->Top, r.Clip->Width, r.Clip->Height);
            cairo_clip(cr_);
        }
        SetFont(r.Font);
        SetColor(r.Font.Color);
        cairo_move_to(cr_, r.X, r.Baseline);
        cairo_show_text(cr_, r.Text.c_str());
    }

    void Draw(const TLineRun& r) {
        cairo_set_line_width(cr_, r.Width);
        SetColor(r.Color);
        cairo_move_to(cr_, r.X1, r.Y1);
        cairo_line_to(cr_, r.X2, r.Y2);
        cairo_stroke(cr_);
    }

    // cairo_fill_preserve keeps the path for the outline. cairo_new_path then drops it, which
    // matters when there is no outline, since the next shape would otherwise include this
    // rectangle.
    void Draw(const TRectRun& r) {
        cairo_rectangle(cr_, r.Box.Left, r.Box.Top, r.Box.Width, r.Box.Height);
        if (r.Filled) {
            SetColor(r.Fill);
            cairo_fill_preserve(cr_);
        }
        if (r.PenWidth > 0) {
            cairo_set_line_width(cr_, r.PenWidth);
            SetColor(r.Pen);
            cairo_stroke(cr_);
        }
        cairo_new_path(cr_);
    }

    void Draw(const TImageRun& r) {
        // The map is keyed by the shared_ptr itself, so only runs sharing one byte buffer reuse a
        // decoded surface. A failed decode is stored as null and is not tried again.
        auto it = pictures_.find(r.Data);
        if (it == pictures_.end()) it = pictures_.emplace(r.Data, DecodePicture(r.Data)).first;
        cairo_surface_t* picture = it->second;
        // A picture that cannot be read leaves its place empty.
        if (!picture) return;
        const int w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        if (w <= 0 || h <= 0) return;
        Saved saved(*this);
        cairo_rectangle(cr_, r.Box.Left, r.Box.Top, r.Box.Width, r.Box.Height);
        cairo_clip(cr_);
        cairo_translate(cr_, r.Box.Left, r.Box.Top);
        // A 200×100 picture stretched into a 144×72 box scales by 0.72 both ways. Otherwise 72/96
        // turns pixels into points, so 96 pixels span 72 points.
        if (r.Stretch)
            cairo_scale(cr_, r.Box.Width / w, r.Box.Height / h);
        else
            cairo_scale(cr_, 72.0 / 96.0, 72.0 / 96.0);
        cairo_set_source_surface(cr_, picture, 0, 0);
        // A stretched picture keeps its edge colours up to the box's edges.
        if (r.Stretch) cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
        cairo_paint(cr_);
    }

    void Draw(const TCheckRun& r) {
        // The square uses the box's shorter side, from its top left. The tick's line is an eighth
        // of that side but no thinner than 0.75: side 12 gives 1.5, and side 4 gives 0.75.
        const double side = std::min(r.Box.Width, r.Box.Height), x = r.Box.Left, y = r.Box.Top;
        cairo_set_line_width(cr_, 0.75);
        SetColor(clBlack);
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
    std::optional<TFontStyle> font_;  // as set on cr_, when known
    std::optional<TColor> color_;
};

// Collects cairo's output into the String passed as closure; it never reports a failure.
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

// A file being written, and whether a write to it failed (with errno then).
struct Arquivo {
    FILE* f = nullptr;
    bool falhou = false;
    int erro = 0;
};

// Saves errno on a short write so that WriteFile can report the system's cause. Returning the
// write error makes cairo stop writing.
cairo_status_t WriteBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* a = static_cast<Arquivo*>(closure);
    if (std::fwrite(data, 1, length, a->f) == length) return CAIRO_STATUS_SUCCESS;
    a->falhou = true;
    a->erro = errno;
    return CAIRO_STATUS_WRITE_ERROR;
}

// The file is replaced only once WRITE has written every byte (false when
// it could not): a full disk leaves the earlier file whole, never a cut
// file in its place.
void WriteFile(const String& path, const std::function<bool(Arquivo&)>& write) {
    const auto falha = [&](const String& causa) {
        return "Não foi possível gravar o arquivo " + path + ": " + causa + ".";
    };
    rtl::ReplaceFile(
        path,
        [&](const String& temp) {
            // errno is cleared so a failed fopen leaves its own code. The cause comes from the
            // callback's saved errno first, else the current errno. A failing fclose only counts
            // when everything before it succeeded, so it never hides an earlier cause.
            errno = 0;
            Arquivo a{std::fopen(temp.c_str(), "wb")};
            bool ok = a.f && write(a) && std::fflush(a.f) == 0;
            int erro = ok ? 0 : a.erro ? a.erro : errno;
            if (a.f && std::fclose(a.f) != 0 && ok) {
                ok = false;
                erro = errno;
            }
            if (!ok) throw rtl::Exception(falha(rtl::CausaDoSistema(erro)));
        },
        falha);
}

void WriteFile(const String& path, const String& bytes) {
    WriteFile(path, [&](Arquivo& a) { return std::fwrite(bytes.data(), 1, bytes.size(), a.f) == bytes.size(); });
}

// The pages as a PDF, handed to WRITE as cairo writes it.
void DrawPdf(const TPages& pages, const String& title, cairo_write_func_t write, void* closure) {
    // The surface starts at the first page's size, and each page sets its own size before it is
    // drawn, so pages may differ in size.
    if (pages.empty()) throw rtl::Exception("O relatório não tem páginas");
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(write, closure, pages.front().Width, pages.front().Height);
    if (!title.empty()) cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_t* cr = cairo_create(surface);
    {
        // The Painter's scope closes first, so its picture surfaces are released before the
        // context and surface go.
        Painter painter(cr);
        for (const TPage& page : pages) {
            cairo_pdf_surface_set_size(surface, page.Width, page.Height);
            painter.Draw(page);
            cairo_show_page(cr);
        }
    }
    // The context's status is read before cairo_destroy. cairo_surface_finish writes the rest of
    // the PDF, and its error is taken only when the context had none, so the first error is
    // reported.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    Check(status, "o PDF");
}

}  // namespace

String PdfBytes(const TPages& pages, const String& title) {
    String out;
    DrawPdf(pages, title, AppendBytes, &out);
    return out;
}

// The PDF goes to its file as it is made, never whole in memory.
void SavePdf(const TPages& pages, const String& path, const String& title) {
    // Checked before WriteFile so that an empty report opens no temporary file.
    if (pages.empty()) throw rtl::Exception("O relatório não tem páginas");
    WriteFile(path, [&](Arquivo& a) {
        // When a write failed, Check's cairo message is dropped and false is returned, so
        // WriteFile throws with the system's cause instead. Other exceptions pass on unchanged.
        try {
            DrawPdf(pages, title, WriteBytes, &a);
        } catch (const rtl::Exception&) {
            if (!a.falhou) throw;
        }
        return !a.falhou;
    });
}

String PagePng(const TPage& page, double dpi) {
    // Sizes round to the nearest pixel: an A4 page of 595×842 points at 96 dpi (scale 4/3) gives
    // 793×1123 pixels. RGB24 has no alpha, so the page is painted white before scaling to points.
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
    if (!rtl::NamesDevice(device))
        throw rtl::Exception("Nenhuma impressora de relatórios configurada (TOREL_REPORT_PRINTER)");
    // An empty string from rtl::WriteToDevice means the PDF was written; anything else is the
    // reason it was not.
    const String erro = rtl::WriteToDevice(device, PdfBytes(pages, title));
    if (!erro.empty()) throw rtl::Exception("A impressão do relatório em " + device + " falhou: " + erro);
}

}  // namespace report
