/*
 * Checks that every modifying call on the rtl string list notifies it once through Changed and
 * that reads never do. Out-of-range indexes must raise EListError and leave the list untouched.
 * Line text, comma text and name=value pairs must be parsed and produced as the tables spell out.
 * Most cases build a fresh list, apply one call and compare its lines, read back through the
 * list's iterators, with an expected vector.
 */
#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace rtl {
namespace {

using Lines = std::vector<String>;

// Copies the lines out in iteration order, so whole lists compare with EXPECT_EQ and print on
// failure.
Lines LinesOf(const TStrings& list) { return Lines(list.begin(), list.end()); }

// Counts each call to the overridable Changed hook. The field initialiser runs after the inherited
// constructor, so filling the list from an initializer list leaves changes at 0 and a case
// measures only the call it makes.
struct CountingList : TStringList {
    using TStringList::TStringList;
    void Changed() override { ++changes; }
    int changes = 0;
};

// SetValues appears with three outcomes: replacing line b=1, appending the new name n, and
// deleting b through an empty value. Each takes a different path but must still report exactly one
// change, as must Assign and AddStrings, which bring in several lines at once.
TEST(StringList, EveryModificationCallsChangedOnce) {
    const TStringList other{"x", "y"};
    const struct {
        const char* name;
        std::function<void(TStrings&)> change;
    } cases[] = {
        {"Add", [](TStrings& l) { l.Add("d"); }},
        {"Insert", [](TStrings& l) { l.Insert(0, "d"); }},
        {"Delete", [](TStrings& l) { l.Delete(1); }},
        {"Clear", [](TStrings& l) { l.Clear(); }},
        {"SetStrings", [](TStrings& l) { l.SetStrings(0, "d"); }},
        {"SetText", [](TStrings& l) { l.SetText("1\r\n2\r\n3"); }},
        {"SetCommaText", [](TStrings& l) { l.SetCommaText("1,2,3"); }},
        {"SetValues replace", [](TStrings& l) { l.SetValues("b", "2"); }},
        {"SetValues append", [](TStrings& l) { l.SetValues("n", "2"); }},
        {"SetValues delete", [](TStrings& l) { l.SetValues("b", ""); }},
        {"Assign", [&](TStrings& l) { l.Assign(other); }},
        {"AddStrings", [&](TStrings& l) { l.AddStrings(other); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list per case keeps counts from adding up; its line b=1 gives SetValues a name
        // to find.
        CountingList list{"a", "b=1", "c"};
        c.change(list);
        EXPECT_EQ(list.changes, 1);
    }

    // Text, comma text, a lookup, a value and a line are all reads and must leave the count at 0.
    CountingList list{"a", "b=1", "c"};
    (void)list.Text();
    (void)list.CommaText();
    (void)list.IndexOf("c");
    (void)list.Values("b");
    (void)list.Strings(0);
    EXPECT_EQ(list.changes, 0);
}

// The message carries the offending index. For a two-line list, Strings, SetStrings, Delete and
// Names accept 0 and 1, while Insert also accepts 2, so 3 is its first bad index.
TEST(StringList, IndexOutOfBoundsIsListError) {
    const struct {
        const char* name;
        std::function<void(TStrings&)> call;
        const char* message;
    } cases[] = {
        {"Strings(-1)", [](TStrings& l) { (void)l.Strings(-1); }, "Índice fora dos limites da lista (-1)"},
        {"Strings(Count)", [](TStrings& l) { (void)l.Strings(2); }, "Índice fora dos limites da lista (2)"},
        {"operator[]", [](TStrings& l) { (void)l[5]; }, "Índice fora dos limites da lista (5)"},
        {"SetStrings", [](TStrings& l) { l.SetStrings(2, "x"); }, "Índice fora dos limites da lista (2)"},
        {"Delete", [](TStrings& l) { l.Delete(2); }, "Índice fora dos limites da lista (2)"},
        {"Insert past Count", [](TStrings& l) { l.Insert(3, "x"); }, "Índice fora dos limites da lista (3)"},
        {"Insert(-1)", [](TStrings& l) { l.Insert(-1, "x"); }, "Índice fora dos limites da lista (-1)"},
        {"Names", [](TStrings& l) { (void)l.Names(2); }, "Índice fora dos limites da lista (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingList list{"a", "b"};
        try {
            c.call(list);
            ADD_FAILURE() << "no error";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        // A failed call must neither alter the lines nor call Changed.
        EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
        EXPECT_EQ(list.changes, 0);
    }
}

TEST(StringList, AddInsertDeletePositions) {
    TStringList list;
    // Add returns the index the new line landed at.
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add("c"), 1);
    list.Insert(1, "b");
    list.Insert(list.Count(), "d");  // inserting at Count appends
    list.Insert(0, "_");
    EXPECT_EQ(LinesOf(list), (Lines{"_", "a", "b", "c", "d"}));
    list.Delete(0);
    list.Delete(list.Count() - 1);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
}

// Matching folds case beyond ASCII too, so ação finds AÇÃO. A prefix such as bet is no match, and
// an empty list gives -1 even for the empty string.
TEST(StringList, IndexOfIgnoresCase) {
    const TStringList list{"Alpha", "AÇÃO", "beta", "alpha"};
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);  // the first of equal lines
    EXPECT_EQ(list.IndexOf("ação"), 1);
    EXPECT_EQ(list.IndexOf("bet"), -1);
    EXPECT_EQ(TStringList().IndexOf(""), -1);
}

// Every line, the last and empty ones included, ends with CR LF. So an empty list gives an empty
// string, while one empty line gives a lone break.
TEST(StringList, TextEndsEveryLineWithCrLf) {
    EXPECT_EQ(TStringList({"a", "", "b"}).Text(), "a\r\n\r\nb\r\n");
    EXPECT_EQ(TStringList().Text(), "");
    EXPECT_EQ(TStringList({""}).Text(), "\r\n");
}

// CR LF, a lone LF and a lone CR each end a line, and a break at the very end opens no extra line.
// For example, a\r\r\n is a, ended by CR, then an empty line ended by CR LF. The old line must be
// replaced, and parsing the result's Text again must give the same lines.
TEST(StringList, SetTextSplitsAtAnyLineBreak) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"a\r\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"SELECT *\nFROM t", {"SELECT *", "FROM t"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list{"old"};
        list.SetText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
        TStringList again;
        again.SetText(list.Text());
        EXPECT_EQ(LinesOf(again), c.lines);
    }
}

// A field is quoted when it holds a space, tab, comma or quote, with inner quotes doubled;
// non-ASCII letters alone need none. An empty field stays bare beside others but is quoted when
// alone, since an empty text parses back as no lines at all.
TEST(StringList, CommaTextQuotesOnlyWhenNeeded) {
    const struct {
        Lines lines;
        const char* text;
    } cases[] = {
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"x,y"}, "\"x,y\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\t"}, "\"tab\t\""},
        {{"ação", "São"}, "ação,São"},
        {{""}, "\"\""},
        {{"a", ""}, "a,"},
        {{"", "a"}, ",a"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        for (const auto& line : c.lines) list.Add(line);
        EXPECT_EQ(list.CommaText(), c.text);
    }
}

// Spaces split fields as commas do, blanks around a comma are dropped, and a comma with nothing
// before it yields an empty field. Inside quotes a doubled quote stands for one. Text after a
// closing quote up to the next separator is dropped, and a quote left open runs to the end.
TEST(StringList, SetCommaTextParsing) {
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b", {"a", "b"}},
        {"a, b", {"a", "b"}},
        {"a ,b", {"a", "b"}},
        {"  a  ", {"a"}},
        {"a,,b", {"a", "", "b"}},
        {"a , ,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\"", {""}},
        {"\"a\"junk,b", {"a", "b"}},
        {"\"open", {"open"}},
        {"ação,São", {"ação", "São"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list{"old"};
        list.SetCommaText(c.text);
        EXPECT_EQ(LinesOf(list), c.lines);
    }
}

// SetCommaText of CommaText must give back the same lines, keeping leading and trailing blanks,
// lone quotes, line breaks and empty lines in any position. The failure message shows the
// intermediate text.
TEST(StringList, CommaTextRoundTrips) {
    const Lines cases[] = {
        {"a b", "x,y", "q\"r", "", "ação", "São João", " lead", "trail ", "\"", "a\r\nb"},
        {""},
        {"a", ""},
        {"", "", ""},
        {},
    };
    for (const auto& lines : cases) {
        TStringList list;
        for (const auto& line : lines) list.Add(line);
        TStringList copy;
        copy.SetCommaText(list.CommaText());
        EXPECT_EQ(LinesOf(copy), lines) << list.CommaText();
    }
}

// The name is the text before the first '=' and the value is everything after it, so A=b=c gives A
// and b=c. A line without '=' has an empty name and value.
TEST(StringList, NamesAndValues) {
    const TStringList list{"Host=db1", "Port=5432", "flag", "Empty=", "A=b=c", "=anon"};
    const struct {
        const char* name;
        const char* value;
    } lines[] = {{"Host", "db1"}, {"Port", "5432"}, {"", ""}, {"Empty", ""}, {"A", "b=c"}, {"", "anon"}};
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(list[i]);
        EXPECT_EQ(list.Names(i), lines[i].name);
        EXPECT_EQ(list.ValueFromIndex(i), lines[i].value);
    }
    // Lookup by name ignores case. The empty name finds =anon, not flag.
    EXPECT_EQ(list.IndexOfName("PORT"), 1);
    EXPECT_EQ(list.IndexOfName("empty"), 3);
    EXPECT_EQ(list.IndexOfName("flag"), -1);  // a line without '=' has no name
    EXPECT_EQ(list.IndexOfName(""), 5);
    EXPECT_EQ(list.Values("host"), "db1");
    EXPECT_EQ(list.Values("a"), "b=c");
    EXPECT_EQ(list.Values("missing"), "");
}

// The line keeps its position but takes the name as written, so port replaces Port=5432 in place.
// An unknown name appends, an empty value deletes the line, and an empty value for an unknown name
// changes nothing.
TEST(StringList, SetValuesReplacesAppendsOrDeletes) {
    TStringList list{"Host=db1", "Port=5432", "User=sa"};
    list.SetValues("port", "1");
    EXPECT_EQ(LinesOf(list), (Lines{"Host=db1", "port=1", "User=sa"}));
    list.SetValues("Mode", "ro");
    EXPECT_EQ(LinesOf(list), (Lines{"Host=db1", "port=1", "User=sa", "Mode=ro"}));
    list.SetValues("HOST", "");
    EXPECT_EQ(LinesOf(list), (Lines{"port=1", "User=sa", "Mode=ro"}));
    list.SetValues("Missing", "");
    EXPECT_EQ(LinesOf(list), (Lines{"port=1", "User=sa", "Mode=ro"}));
}

TEST(StringList, AssignReplacesAndAddStringsAppends) {
    TStringList list{"a", "b"};
    list.AddStrings(TStringList{"c"});
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c"}));
    // Adding the list to itself appends its three lines once, not running on as the list grows.
    list.AddStrings(list);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c", "a", "b", "c"}));
    list.Assign(TStringList{"x"});
    EXPECT_EQ(LinesOf(list), (Lines{"x"}));
    // Assigning the list to itself keeps its lines.
    list.Assign(list);
    EXPECT_EQ(LinesOf(list), (Lines{"x"}));
    list.Assign(TStringList());
    EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace rtl
