#include "platform/report/layout.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/report/fonts.h"
#include "platform/rtl/formats.h"

namespace report {

namespace {

constexpr double kEps = 1e-6;

struct TextLook {
    TFontStyle Font;
    TAlignment Alignment = taLeftJustify;
    bool AutoSize = true;
};

// A page number or page count, printed once the pages are known; until
// then Items[Item] holds its place.
struct PageText {
    size_t Item;
    TSysDataKind Kind;
    TextLook Look;
    TBox Box;
};

// The primitives of a block: a stretch of one vector that the whole layout
// shares. A block is laid out at the vector's end, and the blocks that are
// joined into one (a band's items, a sub-report's bands) were laid out one
// right after the other, so joining them moves no primitive: each is moved
// once, onto its page.
class Stretch {
public:
    explicit Stretch(std::vector<TPrimitive>& all) : all_(&all), begin_(all.size()), end_(begin_) {}

    size_t size() const { return end_ - begin_; }
    bool empty() const { return end_ == begin_; }
    TPrimitive& operator[](size_t i) { return (*all_)[begin_ + i]; }
    std::vector<TPrimitive>::iterator begin() { return all_->begin() + std::ptrdiff_t(begin_); }
    std::vector<TPrimitive>::iterator end() { return all_->begin() + std::ptrdiff_t(end_); }

    // Only the block laid out last grows.
    void push_back(TPrimitive p) {
        if (end_ != all_->size()) Disordered();
        all_->push_back(std::move(p));
        ++end_;
    }
    // Takes over OTHER, laid out right after this block.
    void Join(Stretch& other) {
        if (other.all_ != all_ || (other.begin_ != end_ && !other.empty())) Disordered();
        end_ += other.size();
        other.begin_ = other.end_;
    }

private:
    [[noreturn]] static void Disordered() {
        throw rtl::Exception("Relatório: erro interno na montagem das páginas (blocos fora de ordem)");
    }
    std::vector<TPrimitive>* all_;
    size_t begin_, end_;
};

// What a band (or an item, or a sub-report) lays out: primitives relative
// to its top left corner, and where it may be split between pages.
struct Block {
    explicit Block(std::vector<TPrimitive>& all) : Items(all) {}
    double Height = 0;
    Stretch Items;
    std::vector<PageText> PageTexts;
    std::vector<double> Breaks;

    void Append(Block&& other, double dx, double dy);
};

void Move(TBox& b, double dx, double dy) {
    b.Left += dx;
    b.Top += dy;
}

void Move(TPrimitive& p, double dx, double dy) {
    std::visit(
        [&](auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, TTextRun>) {
                r.X += dx;
                r.Baseline += dy;
                if (r.Clip) Move(*r.Clip, dx, dy);
            } else if constexpr (std::is_same_v<T, TLineRun>) {
                r.X1 += dx;
                r.X2 += dx;
                r.Y1 += dy;
                r.Y2 += dy;
            } else {
                Move(r.Box, dx, dy);
            }
        },
        p);
}

double TopOf(const TPrimitive& p) {
    return std::visit(
        [](const auto& r) -> double {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, TTextRun>)
                return r.Baseline - FontMetrics(r.Font).Ascent;
            else if constexpr (std::is_same_v<T, TLineRun>)
                return std::min(r.Y1, r.Y2);
            else
                return r.Box.Top;
        },
        p);
}

void Block::Append(Block&& other, double dx, double dy) {
    const size_t base = Items.size();
    Items.Join(other.Items);
    if (dx != 0 || dy != 0)
        for (size_t i = base; i < Items.size(); ++i) Move(Items[i], dx, dy);
    for (auto& t : other.PageTexts) {
        Move(t.Box, dx, dy);
        t.Item += base;
        PageTexts.push_back(std::move(t));
    }
    for (double y : other.Breaks) Breaks.push_back(y + dy);
}

// What a block cut onto pages keeps between its cuts: the top of each of
// its items, measured once where the block stood whole, and the least top
// from each item on; how far its first page's top is above its current top.
struct Cut {
    std::vector<double> tops, least;
    double shift = 0;
};

// Splits B at Y, for a block cut onto pages: of the items of B from FIRST
// on (those before went onto earlier pages), the ones that start above Y
// come first, then the rest, each part in its order; B keeps what is below
// Y, and the index where the rest starts is returned. Items keep where they
// stood in the whole block (CUT.shift says how far that is above B's top
// now), so an item moves once, onto its page. Rows come in order, so what
// starts above Y is mostly in front already and stays where it is: the
// items are looked at up to the last that starts above (the least tops
// tell where that is), not the whole rest at each page.
size_t SplitAt(Block& b, double y, Cut& cut, size_t first) {
    std::vector<double>& tops = cut.tops;
    std::vector<double>& least = cut.least;
    const size_t n = b.Items.size();
    auto leastFrom = [&](size_t from, size_t to) {  // [from, to), least[to] known
        for (size_t i = to; i-- > from;) least[i] = std::min(tops[i], least[i + 1]);
    };
    if (tops.size() != n) {
        tops.clear();
        tops.reserve(n);
        for (const TPrimitive& p : b.Items) tops.push_back(TopOf(p));
        least.assign(n + 1, std::numeric_limits<double>::infinity());
        leastFrom(0, n);
    }
    const double at = cut.shift + y;
    auto above = [&](double top) { return top < at - kEps; };
    size_t end = first;  // after the last item that starts above
    for (size_t i = first; i < n && above(least[i]); ++i)
        if (above(tops[i])) end = i + 1;
    std::vector<size_t> moved(end - first);  // new index of each item up to END
    std::vector<TPrimitive> below;
    std::vector<double> belowTops;
    std::vector<size_t> belowAt;
    size_t rest = first;
    for (size_t i = first; i < end; ++i) {
        if (above(tops[i])) {
            if (rest != i) {
                b.Items[rest] = std::move(b.Items[i]);
                tops[rest] = tops[i];
            }
            moved[i - first] = rest++;
        } else {
            belowAt.push_back(i - first);
            below.push_back(std::move(b.Items[i]));
            belowTops.push_back(tops[i]);
        }
    }
    for (size_t k = 0; k < below.size(); ++k) {
        b.Items[rest + k] = std::move(below[k]);
        tops[rest + k] = belowTops[k];
        moved[belowAt[k]] = rest + k;
    }
    leastFrom(rest, end);
    for (auto& t : b.PageTexts)
        if (t.Item >= first && t.Item < end) t.Item = moved[t.Item - first];
    std::vector<double> breaks;
    for (double br : b.Breaks)
        if (br > y + kEps) breaks.push_back(br - y);
    b.Breaks = std::move(breaks);
    b.Height -= y;
    cut.shift = at;
    return rest;
}

// Texts from the database may hold anything: what cairo gets is valid UTF-8
// without control characters (line breaks are kept for memos).
String Printable(std::string_view s, bool keepLineBreaks) {
    if (std::all_of(s.begin(), s.end(), [](unsigned char c) { return c >= 32 && c < 127; })) return String(s);
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = rtl::utf8::Next(s, i);
        if (c == '\n' && keepLineBreaks)
            out += '\n';
        else if (c < 32 || c == 127)
            out += ' ';
        else
            rtl::utf8::Append(out, c);
    }
    return out;
}

// One line of text in Box, placed by the alignment; MEASURED, when given, gets
// the text's width.
TTextRun TextRun(const TextLook& look, const TBox& box, String text, double* measured = nullptr) {
    TTextRun run;
    const double width = TextWidth(look.Font, text);
    if (measured) *measured = width;
    switch (look.Alignment) {
        case taLeftJustify: run.X = box.Left; break;
        case taRightJustify: run.X = box.Right() - width; break;
        case taCenter: run.X = box.Left + (box.Width - width) / 2; break;
    }
    run.Baseline = box.Top + FontMetrics(look.Font).Ascent;
    if (!look.AutoSize && width > box.Width + kEps) run.Clip = box;
    run.Text = std::move(text);
    run.Font = look.Font;
    return run;
}

TextLook LookOf(const TReportText& t) { return {t.Font, t.Alignment, t.AutoSize}; }

void AddText(Block& out, const TReportText& item, const String& text) {
    double width = 0;
    TTextRun run = TextRun(LookOf(item), item.Bounds(), Printable(text, false), &width);
    if (!item.Transparent) {
        TBox fill = item.Bounds();
        if (item.AutoSize) {
            fill.Left = run.X;
            fill.Width = width;
        }
        out.Items.push_back(TRectRun{fill, 0, clBlack, true, item.Color});
    }
    if (!run.Text.empty()) out.Items.push_back(std::move(run));
}

// The field an item shows; nullptr when the item names none or its dataset
// is closed, which prints as nothing.
db::TField* FieldOf(const TReportItem& item, db::TDataSet* own, const TBandOwner& owner, const String& field) {
    if (field.empty()) return nullptr;
    db::TDataSet* ds = own ? own : owner.DataSet;
    if (!ds) throw rtl::Exception("Relatório: " + item.Name() + " não tem consulta para o campo '" + field + "'");
    if (!ds->Active()) return nullptr;
    return ds->FieldByName(field);
}

String DataText(const db::TField* f, const String& format) {
    if (!f || f->IsNull()) return "";
    if (format.empty()) return f->DisplayText();
    if (f->IsNumeric()) return rtl::FormatFloat(format, f->AsFloat());
    if (f->IsDateTime()) return rtl::FormatDateTime(format, f->AsDateTime());
    return f->DisplayText();
}

// Where the bands of a walk go: onto pages, or into the block of a
// sub-report.
class BandSink {
public:
    virtual ~BandSink() = default;
    virtual void Print(TReportBand& band, Block&& block) = 0;
};

class Layouter {
public:
    Layouter(TReport& report, std::vector<TPrimitive>& room) : report_(report), now_(rtl::Now()), all_(room) {
        all_.clear();
    }
    TPages Run();

    // The band as it prints now, or nothing when it is hidden or its
    // BeforePrint says so.
    std::optional<Block> LayoutBand(TReportBand* band);
    void Walk(const TBandOwner& owner, BandSink& sink);
    // A block to lay out now, after every other.
    Block NewBlock() { return Block(all_); }
    // Once every block laid out is on its page: their primitives' room is
    // kept for the next.
    void Placed() { all_.clear(); }

private:
    Block LayoutItem(const TReportItem& item, const TBandOwner& owner);
    void Emit(TReportBand* band, BandSink& sink) {
        if (auto block = LayoutBand(band)) sink.Print(*band, std::move(*block));
    }

    TReport& report_;
    rtl::TDateTime now_;
    std::vector<TPrimitive>& all_;  // the primitives of the blocks laid out
};

// A sub-report's bands one below the other, breakable between them, but
// never right after a title or a group header: a heading goes to the next
// page with what it heads rather than stay alone at a page's foot.
class StackSink : public BandSink {
public:
    explicit StackSink(Block result) : Result(std::move(result)) {}
    Block Result;
    void Print(TReportBand& band, Block&& block) override {
        if (Result.Height > kEps && !heading_) Result.Breaks.push_back(Result.Height);
        heading_ = band.BandType() == rbTitle || band.BandType() == rbGroupHeader;
        double height = block.Height;
        Result.Append(std::move(block), 0, Result.Height);
        Result.Height += height;
    }

private:
    bool heading_ = false;
};

// The report's bands on pages, with the page header, column header and
// page footer on each.
class PageSink : public BandSink {
public:
    PageSink(Layouter& layouter, TReport& report) : layouter_(layouter), report_(report) {}

    void Print(TReportBand& band, Block&& block) override {
        if (band.BandType() == rbGroupHeader) {
            EnsurePage();
            if (band.NewPage && bodyStarted_)
                NewPage(band.ResetPageNumber);
            else if (band.ResetPageNumber && bodyStarted_)
                resetNext_ = true;
            else if (band.ResetPageNumber)
                RestartNumbering();
        }
        Place(std::move(block), band.BandType() == rbTitle);
        layouter_.Placed();
    }

    TPages Finish() {
        EnsurePage();
        PlaceColumnHeaderIfDue();
        FinishPage(report_.LastPageFooter);
        ResolvePageTexts();
        return std::move(pages_);
    }

private:
    struct PendingText {
        size_t Page;
        PageText Text;
    };

    void Place(Block&& b, bool title) {
        Cut cuts;          // of b, once it is cut
        size_t first = 0;  // the items of b before it went onto earlier pages
        while (true) {
            EnsurePage();
            if (!title) PlaceColumnHeaderIfDue();
            const double avail = limit_ - cursor_;
            if (b.Height <= avail + kEps) {
                Emit(b, !title, first, b.Items.size(), b.Height, cuts.shift);
                return;
            }
            double cut = 0;
            for (double y : b.Breaks)
                if (y > kEps && y < b.Height - kEps && y <= avail + kEps) cut = std::max(cut, y);
            if (cut == 0 && bodyStarted_) {
                NewPage(false);
                continue;
            }
            if (cut == 0) {
                // Taller than a page: cut at the first break below it, if any.
                for (double y : b.Breaks)
                    if (y > kEps && y < b.Height - kEps && (cut == 0 || y < cut)) cut = y;
                if (cut == 0) {
                    Emit(b, !title, first, b.Items.size(), b.Height, cuts.shift);
                    return;
                }
            }
            const double shift = cuts.shift;
            const size_t rest = SplitAt(b, cut, cuts, first);
            Emit(b, !title, first, rest, cut, shift);
            first = rest;
            NewPage(false);
        }
    }

    void Emit(Block&& b, bool body = true) { Emit(b, body, 0, b.Items.size(), b.Height); }

    // Onto the current page at the cursor: the items of B from FIRST to
    // LAST and their page texts, taking HEIGHT; SHIFT is how far above B's
    // top its items stand (those of a block cut onto pages keep where they
    // stood in the whole block).
    void Emit(Block& b, bool body, size_t first, size_t last, double height, double shift = 0) {
        const double dx = report_.Page.LeftMargin, dy = cursor_ - shift;
        TPage& page = pages_.back();
        std::vector<PageText> others;
        for (auto& t : b.PageTexts) {
            if (t.Item < first || t.Item >= last) {
                others.push_back(std::move(t));
                continue;
            }
            Move(t.Box, dx, dy);
            t.Item = t.Item - first + page.Items.size();
            pending_.push_back({pages_.size() - 1, std::move(t)});
        }
        b.PageTexts = std::move(others);
        const auto from = b.Items.begin() + std::ptrdiff_t(first), to = b.Items.begin() + std::ptrdiff_t(last);
        for (auto p = from; p != to; ++p) Move(*p, dx, dy);
        page.Items.insert(page.Items.end(), std::make_move_iterator(from), std::make_move_iterator(to));
        cursor_ += height;
        if (body) bodyStarted_ = true;
    }

    void EnsurePage() {
        if (pages_.empty()) StartPage();
    }

    void StartPage() {
        TPage page;
        page.Width = report_.Page.Width();
        page.Height = report_.Page.Height();
        page.Number = pages_.empty() || resetNext_ ? 1 : pages_.back().Number + 1;
        if (pages_.empty() || resetNext_) setStarts_.push_back(pages_.size());
        resetNext_ = false;
        pages_.push_back(std::move(page));
        cursor_ = report_.Page.TopMargin;
        bodyStarted_ = false;
        TReportBand* footer = report_.FindBand(rbPageFooter);
        limit_ = report_.Page.Height() - report_.Page.BottomMargin - (footer && footer->Visible ? footer->Height : 0);
        if (pages_.size() > 1 || report_.FirstPageHeader)
            if (auto header = layouter_.LayoutBand(report_.FindBand(rbPageHeader))) Emit(std::move(*header), false);
        columnHeaderDue_ = true;
    }

    void RestartNumbering() {
        pages_.back().Number = 1;
        if (setStarts_.back() != pages_.size() - 1) setStarts_.push_back(pages_.size() - 1);
    }

    void PlaceColumnHeaderIfDue() {
        if (!columnHeaderDue_) return;
        columnHeaderDue_ = false;
        if (auto header = layouter_.LayoutBand(report_.FindBand(rbColumnHeader))) Emit(std::move(*header), false);
    }

    void FinishPage(bool withFooter) {
        if (!withFooter) return;
        if (auto footer = layouter_.LayoutBand(report_.FindBand(rbPageFooter))) {
            cursor_ = report_.Page.Height() - report_.Page.BottomMargin - footer->Height;
            Emit(std::move(*footer), false);
        }
    }

    void NewPage(bool resetNumbers) {
        FinishPage(true);
        resetNext_ = resetNext_ || resetNumbers;
        StartPage();
    }

    void ResolvePageTexts() {
        std::vector<int> counts(pages_.size());
        for (size_t s = 0; s < setStarts_.size(); ++s) {
            size_t end = s + 1 < setStarts_.size() ? setStarts_[s + 1] : pages_.size();
            for (size_t p = setStarts_[s]; p < end; ++p) counts[p] = int(end - setStarts_[s]);
        }
        for (auto& t : pending_) {
            int n = t.Text.Kind == sdPageNumber ? pages_[t.Page].Number : counts[t.Page];
            pages_[t.Page].Items[t.Text.Item] = TextRun(t.Text.Look, t.Text.Box, rtl::IntToStr(n));
        }
    }

    Layouter& layouter_;
    TReport& report_;
    TPages pages_;
    std::vector<size_t> setStarts_;  // first page of each run of page numbers
    std::vector<PendingText> pending_;
    double cursor_ = 0, limit_ = 0;
    bool bodyStarted_ = false, columnHeaderDue_ = false, resetNext_ = false;
};

// Keeps the dataset's row and its controls as they were.
class WalkGuard {
public:
    explicit WalkGuard(db::TDataSet& ds) : ds_(ds) {
        if (!ds_.Active()) ds_.Open();
        ds_.DisableControls();
        if (!ds_.IsEmpty()) mark_ = ds_.GetBookmark();
    }
    ~WalkGuard() {
        try {
            if (mark_) ds_.GotoBookmark(*mark_);
        } catch (const rtl::Exception&) {
            // The row went away while printing: stay where the walk ended.
        }
        ds_.EnableControls();
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;

private:
    db::TDataSet& ds_;
    std::optional<db::TBookmark> mark_;
};

TPages Layouter::Run() {
    if (report_.BeforePrint) report_.BeforePrint(&report_);
    PageSink sink(*this, report_);
    Walk(report_, sink);
    return sink.Finish();
}

void Layouter::Walk(const TBandOwner& owner, BandSink& sink) {
    std::vector<TReportBand*> groups;
    for (TReportBand* b : owner.Bands())
        if (b->BandType() == rbGroupHeader) groups.push_back(b);
    TReportBand* detail = owner.FindBand(rbDetail);

    Emit(owner.FindBand(rbTitle), sink);
    db::TDataSet* ds = owner.DataSet;
    if (!ds) {
        Emit(detail, sink);
    } else {
        WalkGuard guard(*ds);
        auto keys = [&] {
            std::vector<String> k;
            for (TReportBand* g : groups)
                k.push_back(g->GroupField.empty() ? "" : ds->FieldByName(g->GroupField)->AsString());
            return k;
        };
        auto footers = [&](size_t from) {
            for (size_t g = groups.size(); g-- > from;) Emit(groups[g]->FooterBand, sink);
        };
        std::vector<String> last;
        bool first = true;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            std::vector<String> current = keys();
            size_t level = 0;
            if (!first) {
                while (level < groups.size() && current[level] == last[level]) ++level;
                if (level < groups.size()) {
                    // The footers show the group's last row.
                    ds->Prior();
                    footers(level);
                    ds->Next();
                }
            }
            for (size_t g = level; g < groups.size(); ++g) Emit(groups[g], sink);
            last = std::move(current);
            first = false;
            Emit(detail, sink);
        }
        if (!first) footers(0);  // the dataset stays on its last row at the end
    }
    Emit(owner.FindBand(rbSummary), sink);
}

std::optional<Block> Layouter::LayoutBand(TReportBand* band) {
    if (!band || !band->Visible) return std::nullopt;
    bool print = true;
    if (band->BeforePrint) band->BeforePrint(band, print);
    if (!print) return std::nullopt;
    auto* owner = dynamic_cast<const TBandOwner*>(band->Owner());
    if (!owner) throw rtl::Exception("Relatório: a banda " + band->Name() + " não pertence a um relatório");

    struct Laid {
        const TReportItem* item;
        Block content;
        double shift = 0;
    };
    const std::vector<TReportItem*> items = band->Items();
    Block block = NewBlock();  // its items' primitives follow it
    std::vector<Laid> laid;
    laid.reserve(items.size());
    for (TReportItem* item : items)
        if (item->Visible) laid.push_back({item, LayoutItem(*item, *owner)});

    // An item moves by as much as the items above it grew (the most of
    // them), in the order of their tops; a band holds a handful, sorted in
    // place and stably, the same for every row.
    std::vector<Laid*> byTop;
    byTop.reserve(laid.size());
    for (auto& l : laid) byTop.push_back(&l);
    auto before = [](const Laid* a, const Laid* b) {
        return a->item->Top < b->item->Top || (a->item->Top == b->item->Top && a->item->Bottom() < b->item->Bottom());
    };
    for (size_t i = 1; i < byTop.size(); ++i)
        for (size_t j = i; j > 0 && before(byTop[j], byTop[j - 1]); --j) std::swap(byTop[j], byTop[j - 1]);
    auto laidOf = [&](const TReportItem* item) -> Laid* {
        for (auto& l : laid)
            if (l.item == item) return &l;
        return nullptr;
    };
    // A hidden item that follows another gives its room up.
    double designBottom = 0, bottom = 0;
    for (const TReportItem* item : items)
        if (!item->Visible && item->ShiftRelativeTo) designBottom = std::max(designBottom, item->Bottom());
    for (size_t i = 0; i < byTop.size(); ++i) {
        Laid& l = *byTop[i];
        designBottom = std::max(designBottom, l.item->Bottom());
        if (const TReportItem* anchor = l.item->ShiftRelativeTo) {
            const double gap = l.item->Top - anchor->Bottom();
            Laid* followed = nullptr;
            const TReportItem* first = anchor;  // the first of the chain, when all of it is hidden
            for (int hops = 0; anchor && !followed && hops < 64; ++hops) {
                followed = anchor->Band() == band ? laidOf(anchor) : nullptr;
                if (!followed) {
                    first = anchor;
                    anchor = anchor->ShiftRelativeTo;
                }
            }
            if (followed) {
                l.shift = followed->item->Top + followed->shift + followed->content.Height + gap - l.item->Top;
                bottom = std::max(bottom, l.item->Top + l.shift + l.content.Height);
                continue;
            }
            // Hidden items all the way up give up their room too: the item
            // keeps its distance below the top of the first of them.
            if (!anchor && first->Band() == band) {
                l.shift = first->Top + gap - l.item->Top;
                bottom = std::max(bottom, l.item->Top + l.shift + l.content.Height);
                continue;
            }
        }
        bool above = false;
        for (size_t j = 0; j < i; ++j) {
            const Laid& o = *byTop[j];
            if (o.item->Bottom() > l.item->Top + kEps) continue;
            double moved = o.shift + o.content.Height - o.item->Height;
            l.shift = above ? std::max(l.shift, moved) : moved;
            above = true;
        }
        bottom = std::max(bottom, l.item->Top + l.shift + l.content.Height);
    }

    // The band holds its items where they were placed for this print, even
    // below the height it was designed with.
    block.Height = std::max(0.0, std::max(band->Height, designBottom) + bottom - designBottom);
    for (auto& l : laid) block.Append(std::move(l.content), 0, l.shift);
    std::sort(block.Breaks.begin(), block.Breaks.end());
    return block;
}

Block Layouter::LayoutItem(const TReportItem& item, const TBandOwner& owner) {
    Block out = NewBlock();
    out.Height = item.Height;
    const TBox box = item.Bounds();
    if (auto* label = dynamic_cast<const TReportLabel*>(&item)) {
        AddText(out, *label, label->Caption);
    } else if (auto* text = dynamic_cast<const TReportDBText*>(&item)) {
        AddText(out, *text, DataText(FieldOf(item, text->DataSet, owner, text->DataField), text->DisplayFormat));
    } else if (auto* memo = dynamic_cast<const TReportMemo*>(&item)) {
        String content =
            memo->DataField.empty() ? memo->Lines : DataText(FieldOf(item, memo->DataSet, owner, memo->DataField), "");
        const TFontMetrics m = FontMetrics(memo->Font);
        std::vector<String> lines = WrapText(memo->Font, Printable(content, true), memo->Width);
        out.Height = std::max(item.Height, double(lines.size()) * m.LineHeight);
        if (!memo->Transparent)
            out.Items.push_back(TRectRun{{box.Left, box.Top, box.Width, out.Height}, 0, clBlack, true, memo->Color});
        TextLook look = LookOf(*memo);
        for (size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty())
                out.Items.push_back(TextRun(look,
                                            {box.Left, box.Top + double(i) * m.LineHeight, box.Width, m.LineHeight},
                                            std::move(lines[i])));
    } else if (auto* sys = dynamic_cast<const TReportSysData*>(&item)) {
        if (sys->Data == sdPageNumber || sys->Data == sdPageCount) {
            out.PageTexts.push_back({out.Items.size(), sys->Data, LookOf(*sys), box});
            out.Items.push_back(TextRun(LookOf(*sys), box, ""));
        } else {
            const auto& fs = rtl::FormatSettings();
            String format = sys->DisplayFormat;
            if (format.empty())
                format = sys->Data == sdDate   ? fs.ShortDateFormat
                         : sys->Data == sdTime ? fs.LongTimeFormat
                                               : fs.ShortDateFormat + " " + fs.LongTimeFormat;
            AddText(out, *sys, rtl::FormatDateTime(format, now_));
        }
    } else if (auto* shape = dynamic_cast<const TReportShape*>(&item)) {
        const double midY = box.Top + box.Height / 2, midX = box.Left + box.Width / 2;
        switch (shape->Shape) {
            case stRectangle:
                out.Items.push_back(TRectRun{box, shape->PenWidth, shape->PenColor, shape->Filled, shape->BrushColor});
                break;
            case stHorLine:
                out.Items.push_back(TLineRun{box.Left, midY, box.Right(), midY, shape->PenWidth, shape->PenColor});
                break;
            case stVertLine:
                out.Items.push_back(TLineRun{midX, box.Top, midX, box.Bottom(), shape->PenWidth, shape->PenColor});
                break;
        }
    } else if (auto* image = dynamic_cast<const TReportImage*>(&item)) {
        std::shared_ptr<const String> data = image->Picture();
        if (!image->DataField.empty()) {
            db::TField* f = FieldOf(item, image->DataSet, owner, image->DataField);
            data = f && !f->IsNull() ? std::make_shared<const String>(f->AsString()) : nullptr;
        }
        if (data && !data->empty()) out.Items.push_back(TImageRun{box, std::move(data), image->Stretch});
    } else if (auto* check = dynamic_cast<const TReportCheckBox*>(&item)) {
        db::TField* f = FieldOf(item, check->DataSet, owner, check->DataField);
        out.Items.push_back(TCheckRun{box, f && !f->IsNull() && f->AsString() == check->CheckedValue});
    } else if (auto* sub = dynamic_cast<const TSubReport*>(&item)) {
        StackSink sink(NewBlock());
        Walk(*sub, sink);
        out.Height = sink.Result.Height;
        out.Append(std::move(sink.Result), box.Left, box.Top);
        if (box.Top > kEps) out.Breaks.push_back(box.Top);
    }
    return out;
}

}  // namespace

TPages Layout(TReport& report, std::vector<TPrimitive>& room) { return Layouter(report, room).Run(); }

TPages Layout(TReport& report) {
    std::vector<TPrimitive> room;
    return Layout(report, room);
}

}  // namespace report
