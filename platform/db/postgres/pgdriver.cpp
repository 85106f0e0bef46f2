#include "platform/db/postgres/pgdriver.h"

#include <libpq-fe.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/db/postgres/translate.h"
#include "platform/db/sqllexer.h"

namespace db::postgres {

namespace {

// Server type numbers (pg_type.oid) of the built-in types.
enum : Oid {
    kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23,
    kText = 25, kOid = 26, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043,
    kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184, kNumeric = 1700,
};

TDBErrorKind ErrorKind(std::string_view state) {
    // No such relation, object, schema or function; a name that can name
    // nothing; an object of the name that is of another kind (a table where
    // a sequence is wanted): Oracle says of all of them that it is not there.
    for (std::string_view missing : {"42P01", "42704", "3F000", "42883", "42602", "42809"})
        if (state == missing) return ekObjectMissing;
    if (state == "23505") return ekDuplicateKey;
    return ekOther;
}

[[noreturn]] void ServerError(const PGresult* r, PGconn* conn) {
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = primary ? primary : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    const std::string code = state ? state : "";
    // A session the server ended (terminated, shut down) fails its statement
    // and leaves the connection closed.
    const bool lost = PQstatus(conn) != CONNECTION_OK || code.starts_with("08") || code.starts_with("57P");
    const char* constraint = r ? PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME) : nullptr;
    throw EDBEngineError(message, code, lost ? ekConnectionLost : ErrorKind(code), constraint ? constraint : "");
}

int64_t ParseInt(const char* s, int len) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(s, s + len, v);
    if (ec != std::errc() || p != s + len) {
        // A numeric declared integral still reads "12.0" after arithmetic.
        double d = 0;
        std::from_chars(s, s + len, d);
        return static_cast<int64_t>(std::llround(d));
    }
    return v;
}

double ParseFloat(const char* s, int len) {
    double d = 0;
    auto [p, ec] = std::from_chars(s, s + len, d);
    if (ec != std::errc()) {
        if (std::strncmp(s, "NaN", 3) == 0) return std::nan("");
        if (std::strncmp(s, "Infinity", 8) == 0) return HUGE_VAL;
        if (std::strncmp(s, "-Infinity", 9) == 0) return -HUGE_VAL;
    }
    return d;
}

int Digits(const char* s, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// "2024-03-01", "2024-03-01 10:20:30[.123456]", "10:20:30" in ISO style.
rtl::TDateTime ParseDateTime(const char* s, int len) {
    double result = 0;
    int pos = 0;
    if (len >= 10 && s[4] == '-') {
        result = rtl::EncodeDate(Digits(s, 4), Digits(s + 5, 2), Digits(s + 8, 2));
        pos = 11;
    }
    if (len >= pos + 8 && s[pos + 2] == ':') {
        int ms = 0;
        if (len > pos + 9 && s[pos + 8] == '.') {
            int digits = 0;
            for (int i = pos + 9; i < len && digits < 3 && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) ms = ms * 10 + (s[i] - '0');
            for (; digits < 3; ++digits) ms *= 10;
        }
        double t = rtl::EncodeTime(Digits(s + pos, 2), Digits(s + pos + 3, 2), Digits(s + pos + 6, 2), ms);
        result = rtl::ComposeDateTime(result, t);
    }
    return result;
}

std::string DecodeBytea(const char* s, int len) {
    std::string out;
    if (len >= 2 && s[0] == '\\' && s[1] == 'x') {
        auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        out.reserve(size_t(len - 2) / 2);
        for (int i = 2; i + 1 < len; i += 2) out.push_back(char(hex(s[i]) << 4 | hex(s[i + 1])));
    }
    return out;
}

class PgConnection;

// What a result read on demand keeps of its connection: cleared when the
// connection goes, so that a result left open after it fails instead of
// reading through a connection that is no more.
struct ConnectionLink {
    PgConnection* connection = nullptr;
};

using ResultHandle = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Where the rows of a statement still on the server are: in the server's
// cursor, or after the last key held, for a statement per screen.
struct Rest {
    std::shared_ptr<const Translation> statement;
    std::vector<BindValue> binds;
    std::string cursor;             // empty when read by keys
    std::string core;               // by keys: the statement without its ORDER BY
    std::vector<std::string> keys;  // by keys: the key columns as the screens' statement names them
    std::vector<String> keyNames;   // as the result names them
};

// The rows of a screen in the keys' order: after the keys AFTER (from them
// on, with FROM; from the first row when empty), before the keys BEFORE
// (when given), in descending order with DESCENDING.
struct Span {
    std::vector<std::string> after;
    bool from = false;
    std::vector<std::string> before;
    bool descending = false;
};

// The count of a statement's rows: the planner's estimate at once, the
// exact count once the server has taken it. A count cancelled by another
// statement is sent once more at most; one the server could not take
// (a timeout, the connection lost) is not sent again: the estimate stands.
struct Counting {
    int64_t estimate = -1;
    int64_t exact = -1;
    int sent = 0;
    bool running = false;
    bool failed = false;
    static constexpr int kSends = 2;
    bool Pending() const { return exact < 0 && !failed && (running || sent < kSends); }
};

class PgResult : public DriverResult {
public:
    // LINK, when given, takes the rows to free once the result goes.
    PgResult(PGresult* r, const Translation& t, std::shared_ptr<ConnectionLink> link = nullptr) : link_(std::move(link)) {
        chunks_.emplace_back(r, PQclear);
        starts_.push_back(0);
        reversed_.push_back(false);
        whole_ = r;
        rows_ = PQntuples(r);
        const int n = PQnfields(r);
        columns_.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            ColumnDesc col = DescribeColumn(PQftype(r, c), PQfmod(r, c));
            col.name = PQfname(r, c);
            // Unquoted names come back upper-case, as Oracle gives them;
            // a quoted alias keeps the case it was written in.
            bool quoted = false;
            for (const auto& q : t.quoted) quoted = quoted || q == col.name;
            if (!quoted) col.name = rtl::UpperCase(col.name);
            columns_.push_back(std::move(col));
        }
        const char* tag = PQcmdStatus(r);
        bool dml = std::strncmp(tag, "INSERT", 6) == 0 || std::strncmp(tag, "UPDATE", 6) == 0 ||
                   std::strncmp(tag, "DELETE", 6) == 0;
        rowsAffected_ = dml ? std::atoll(PQcmdTuples(r)) : -1;
        hasRows_ = PQresultStatus(r) == PGRES_TUPLES_OK;
    }
    // The first rows of a statement whose other rows REST tells where to find.
    PgResult(PGresult* first, const Translation& t, std::shared_ptr<ConnectionLink> link, std::unique_ptr<Rest> rest,
             int asked)
        : PgResult(first, t, std::move(link)) {
        rest_ = std::move(rest);
        if (rest_ && !rest_->keys.empty()) KeyColumns();
        if (rows_ < asked || asked < 0) Finish();
    }
    // Rows read between two held ones: at least a screen.
    static constexpr int kScreenRows = 100;
    ~PgResult() override;

    int ColumnCount() const override { return static_cast<int>(columns_.size()); }
    const ColumnDesc& Column(int col) const override { return columns_[size_t(col)]; }
    int RowCount() const override { return rows_; }
    bool IsNull(int row, int col) const override {
        auto [r, i] = Locate(row);
        return PQgetisnull(r, i, col);
    }
    int64_t RowsAffected() const override { return rowsAffected_; }
    bool HasRows() const override { return hasRows_; }
    bool AllFetched() const override { return !rest_; }
    int FetchMore(int count) override;
    int Seek(const std::vector<int>& columns, const std::vector<Variant>& values) override;
    bool Read(int row) const override { return row < gapStart_ || row >= gapEnd_; }
    int64_t TotalRows() override;
    bool TotalRowsExact() const override { return !rest_ || (counting_ && counting_->exact >= 0); }
    bool TotalRowsPending() const override { return rest_ && (!counting_ || counting_->Pending()); }

    bool Text(int row, int col, std::string_view& text) const override {
        auto [r, i] = Locate(row);
        // A text cell ends at its terminator (the server's texts hold none
        // inside), so one call of the library reaches it; a NULL reads as
        // empty, so only an empty cell can be one.
        const char* value = PQgetvalue(r, i, col);
        text = std::string_view(value);
        return !text.empty() || !PQgetisnull(r, i, col);
    }

    CellTexts DirectTexts() const override { return whole_ && !rest_ ? CellTexts{&CellText, whole_} : CellTexts{}; }

    Variant Value(int row, int col) const override {
        auto [r, i] = Locate(row);
        if (PQgetisnull(r, i, col)) return rtl::Null;
        const char* s = PQgetvalue(r, i, col);
        const int len = PQgetlength(r, i, col);
        switch (columns_[size_t(col)].type) {
            case ftSmallint: return Variant(int16_t(ParseInt(s, len)));
            case ftInteger: return Variant(int(ParseInt(s, len)));
            case ftLargeint: return Variant(ParseInt(s, len));
            case ftFloat: return Variant(ParseFloat(s, len));
            case ftBoolean: return Variant(s[0] == 't');
            case ftDate: case ftTime: case ftDateTime: return Variant(ParseDateTime(s, len));
            case ftBlob: return Variant(DecodeBytea(s, len));
            default: return Variant(String(s, size_t(len)));
        }
    }

private:
    static const char* CellText(const void* r, int row, int col) {
        return PQgetvalue(static_cast<const PGresult*>(r), row, col);
    }
    // The chunk that holds ROW and the row's place in it.
    // A row between the rows held is read first. A place left empty (its
    // row gone meanwhile) reads as nulls.
    std::pair<const PGresult*, int> Locate(int row) const { return whole_ ? std::pair(whole_, row) : InChunks(row); }
    std::pair<const PGresult*, int> InChunks(int row) const;
    // Reads rows between the rows held, ROW among them, from the nearer end
    // (all of them with WHOLE).
    void Fill(int row, bool whole = false) const;
    // The connection the rows are read on; EDBEngineError once it is gone.
    PgConnection& Connection() const;
    // Takes the rows of R (in descending order with REVERSED) at START.
    void Place(PGresult* r, int start, bool reversed) const;
    // Every row is read: the server's cursor goes.
    void Finish();
    // The result's columns of the keys; a key the result lacks cannot page it.
    void KeyColumns();
    // The keys of the row held at ROW, as the server wrote them.
    std::vector<std::string> KeysAt(int row) const;
    // Every row read: nothing left on the server.
    void FinishWhenRead();

    // Chunks by their first row; a chunk read backwards holds its rows in
    // descending order. Rows between two read ones are read when asked for.
    mutable std::vector<ResultHandle> chunks_;
    mutable std::vector<int> starts_;
    mutable std::vector<bool> reversed_;
    // The one chunk while it holds every row in order, each at its place.
    mutable const PGresult* whole_ = nullptr;
    mutable int gapStart_ = 0, gapEnd_ = 0;  // the rows not read between
    bool tail_ = true;                       // rows may follow the last held
    int rows_ = 0;
    std::vector<ColumnDesc> columns_;
    int64_t rowsAffected_ = -1;
    bool hasRows_ = false;
    std::shared_ptr<ConnectionLink> link_;
    std::unique_ptr<Rest> rest_;  // while rows are left on the server
    std::vector<int> keyColumns_;
    std::shared_ptr<Counting> counting_;  // once asked
};

// One bound value as libpq takes it.
struct Bound {
    Oid type = 0;
    std::string text;
    bool null = true;
    bool binary = false;
};

// The platform's dates and times carry whole seconds, as Oracle's DATE does:
// the milliseconds are dropped, never rounded, so that 23:59:59.700 stays on
// its day whatever the precision of the column it meets.
rtl::TDateTime WholeSeconds(rtl::TDateTime dt) {
    const double day = std::trunc(dt.Val);
    const double msec = std::min(std::round(std::fabs(dt.Val - day) * rtl::MSecsPerDay), rtl::MSecsPerDay - 1);
    return rtl::ComposeDateTime(day, std::floor(msec / 1000) / rtl::SecsPerDay);
}

Bound BindOf(const BindValue& b) {
    Bound out;
    TFieldType type = b.type == ftUnknown ? FieldTypeOfVariant(b.value) : b.type;
    const Variant& v = b.value;
    if (v.IsNull() || v.IsEmpty() || (v.VarType() == rtl::varUString && v.AsString().empty())) {
        // An empty text is NULL, as Oracle stores it. A NULL of a known kind
        // keeps its type, so "CASE WHEN :p IS NULL ..." still resolves; a text
        // NULL stays untyped and takes the type of the column it meets.
        switch (type) {
            case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftBoolean: out.type = kInt4; break;
            case ftFloat: case ftCurrency: case ftBCD: out.type = kNumeric; break;
            case ftDate: case ftDateTime: out.type = kTimestamp; break;
            case ftTime: out.type = kTime; break;
            case ftBlob: out.type = kBytea; break;
            default: out.type = 0; break;
        }
        return out;
    }
    out.null = false;
    char buf[64];
    switch (type) {
        case ftSmallint: case ftInteger: case ftWord: case ftLargeint: {
            int64_t i = ConvertForType(ftLargeint, v).AsInt64();
            out.type = (i >= INT32_MIN && i <= INT32_MAX) ? kInt4 : kInt8;
            out.text = std::to_string(i);
            break;
        }
        case ftFloat: {
            double d = ConvertForType(ftFloat, v).AsDouble();
            if (!std::isfinite(d)) throw rtl::EDatabaseError("Número inválido para o parâmetro '" + b.name + "'");
            auto res = std::to_chars(buf, buf + sizeof buf, d);
            out.type = kNumeric;
            out.text.assign(buf, res.ptr);
            break;
        }
        case ftCurrency: case ftBCD: {
            int64_t units = ConvertForType(ftCurrency, v).AsCurrency().Units();
            int64_t whole = units / rtl::Currency::Scale, frac = std::llabs(units % rtl::Currency::Scale);
            std::snprintf(buf, sizeof buf, "%s%lld.%04lld", units < 0 && whole == 0 ? "-" : "", static_cast<long long>(whole),
                          static_cast<long long>(frac));
            out.type = kNumeric;
            out.text = buf;
            break;
        }
        case ftBoolean:
            out.type = kInt4;
            out.text = ConvertForType(ftBoolean, v).AsBoolean() ? "1" : "0";
            break;
        case ftDate: case ftDateTime:
            out.type = kTimestamp;
            out.text = rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", WholeSeconds(ConvertForType(ftDateTime, v).AsDateTime()));
            break;
        case ftTime:
            out.type = kTime;
            out.text = rtl::FormatDateTime("hh:nn:ss", WholeSeconds(ConvertForType(ftTime, v).AsDateTime()));
            break;
        case ftBlob:
            out.type = kBytea;
            out.binary = true;
            out.text = v.AsString();
            break;
        default:
            // Texts go untyped, so the server reads them as the column they
            // meet, as Oracle converts a text compared with a number.
            out.text = v.AsString();
            break;
    }
    if (b.untyped && !out.binary) out.type = 0;
    return out;
}

class PgConnection : public DriverConnection {
public:
    explicit PgConnection(PGconn* conn) : conn_(conn), link_(std::make_shared<ConnectionLink>(ConnectionLink{this})) {}
    ~PgConnection() override {
        link_->connection = nullptr;
        FreeReleased();
        PQfinish(conn_);
    }

    std::unique_ptr<DriverResult> Execute(std::string_view sql, const std::vector<BindValue>& binds) override {
        std::shared_ptr<const Translation> t = Translate(sql);
        // A ROLLBACK ends a transaction lost with the connection, as Rollback does.
        if (!t->block.empty() || t->kind != Statement::Kind::Rollback) EnsureAlive();
        if (t->block.empty()) return Run(*t, binds, *t, inTransaction_);
        if (t->block.size() == 1 && t->block[0].kind == Statement::Kind::Run) Run(t->block[0], binds, *t, inTransaction_);
        else RunBlock(*t, binds);
        return Empty(*t);
    }

    // Outside a transaction the rows wait in a cursor that outlives the
    // statement's own transaction, so that the session goes on committing
    // as before while they are read. Inside one the statement is read
    // whole: a rollback of the transaction would take the cursor with it.
    std::unique_ptr<DriverResult> ExecuteOnDemand(std::string_view sql, const std::vector<BindValue>& binds,
                                                  int firstRows) override {
        std::shared_ptr<const Translation> t = Translate(sql);
        if (inTransaction_ || !t->block.empty() || t->kind != Statement::Kind::Run || !IsQuery(t->text))
            return Execute(sql, binds);
        EnsureAlive();
        auto rest = std::make_unique<Rest>(Rest{t, binds, "torel_rows_" + std::to_string(++cursors_), {}, {}, {}});
        ResultHandle declared(Send("DECLARE " + rest->cursor + " NO SCROLL CURSOR WITH HOLD FOR " + t->text, *t, binds),
                              PQclear);
        if (PQresultStatus(declared.get()) != PGRES_COMMAND_OK) ServerError(declared.get(), conn_);
        PGresult* first = nullptr;
        try {
            first = Fetch(rest->cursor, firstRows);
        } catch (...) {
            CloseCursor(rest->cursor);
            throw;
        }
        return std::make_unique<PgResult>(first, *t, link_, std::move(rest), firstRows);
    }

    // Each screen is a statement of its own, also inside a transaction: no
    // cursor is held between two screens.
    std::unique_ptr<DriverResult> ExecuteByKeys(std::string_view sql, const std::vector<BindValue>& binds,
                                                const std::vector<String>& keys, int firstRows) override {
        std::shared_ptr<const Translation> t = Translate(sql);
        if (keys.empty() || !t->block.empty() || t->kind != Statement::Kind::Run || !IsQuery(t->text))
            return ExecuteOnDemand(sql, binds, firstRows);
        std::string core = WithoutOrderBy(t->text);
        if (core.empty()) return ExecuteOnDemand(sql, binds, firstRows);
        EnsureAlive();
        auto rest = std::make_unique<Rest>(Rest{t, binds, {}, std::move(core), {}, keys});
        for (const String& key : keys) rest->keys.push_back(ScreenColumn(*t, key));
        PGresult* first = Screen(*rest, {}, firstRows);
        return std::make_unique<PgResult>(first, *t, link_, std::move(rest), firstRows);
    }

    // A result column as the screens' statement names it: a quoted alias
    // keeps its case; an unquoted one is the server's lower case.
    static std::string ScreenColumn(const Translation& t, const String& name) {
        const bool quoted = std::find(t.quoted.begin(), t.quoted.end(), name) != t.quoted.end();
        return "torel_tela." + (quoted ? "\"" + name + "\"" : rtl::LowerCase(name));
    }

    // The statement of REST reduced to SELECT WHAT, with the rows of SPAN
    // and the conditions WHERE (columns compared with EXTRA's values, which
    // follow the span's); the span's keys go into EXTRA.
    static std::string Reduced(const Rest& rest, const std::string& what, const Span& span,
                               const std::vector<std::string>& where, std::vector<std::string>& extra) {
        const size_t first = rest.statement->binds.size() + rest.statement->fixed.size() + 1;
        auto places = [&](const std::vector<std::string>& values) {
            std::string text;
            for (size_t i = 0; i < values.size(); ++i) {
                text += (i ? ", $" : "$") + std::to_string(first + extra.size());
                extra.push_back(values[i]);
            }
            return text;
        };
        const std::string keys = Joined(rest.keys, "");
        std::vector<std::string> conditions;
        if (!span.after.empty()) conditions.push_back("(" + keys + (span.from ? ") >= (" : ") > (") + places(span.after) + ")");
        if (!span.before.empty()) conditions.push_back("(" + keys + ") < (" + places(span.before) + ")");
        for (size_t i = 0; i + 1 < where.size(); i += 2) conditions.push_back(where[i] + " = " + places({where[i + 1]}));
        std::string text = "SELECT " + what + " FROM (" + rest.core + ") torel_tela";
        for (size_t i = 0; i < conditions.size(); ++i) text += (i ? " AND " : " WHERE ") + conditions[i];
        return text;
    }
    static std::string Joined(const std::vector<std::string>& names, const char* suffix) {
        std::string text;
        for (size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i] + suffix;
        return text;
    }

    // The COUNT rows of SPAN (every row left when COUNT is negative).
    PGresult* Screen(const Rest& rest, const Span& span, int count) {
        EnsureAlive();
        std::vector<std::string> extra;
        std::string text = Reduced(rest, "*", span, {}, extra) + " ORDER BY " +
                           Joined(rest.keys, span.descending ? " DESC" : "");
        // Many rows at once are read as the server plans the whole statement best.
        if (count < 0 || count > kScreenRowsInOrder) return Rows(text, *rest.statement, rest.binds, extra);
        text += " LIMIT " + std::to_string(count);
        // A screen is read in the keys' order from their index, row after
        // row, however few rows the server guesses the conditions leave: a
        // sort would compute every row before the first. The session's
        // setting is put back as it was.
        ResultHandle before(Exec("SELECT current_setting('enable_sort')"), PQclear);
        if (PQresultStatus(before.get()) != PGRES_TUPLES_OK) ServerError(before.get(), conn_);
        const std::string setting = PQgetvalue(before.get(), 0, 0);
        Simple("SET enable_sort = off");
        PGresult* r = nullptr;
        try {
            r = Rows(text, *rest.statement, rest.binds, extra);
        } catch (...) {
            if (Alive()) Simple("SET enable_sort = " + setting);
            throw;
        }
        try {
            Simple("SET enable_sort = " + setting);
        } catch (...) {
            PQclear(r);
            throw;
        }
        return r;
    }

    // Counts the rows of the statement of REST into COUNTING. Counting
    // costs what the whole statement's condition costs, so outside a
    // transaction the user does not wait for it: the planner's estimate
    // comes at once and the exact count runs on the server meanwhile, read
    // here when asked again once it is done; a statement sent before that
    // cancels it, and the next ask sends it again, once. Inside a
    // transaction (where a cancel would end it) the count is taken at once.
    void Count(const Rest& rest, const std::shared_ptr<Counting>& counting) {
        if (counting_.lock() == counting) return Poll();
        if (!inTransaction_ && !counting->Pending()) return;
        // Without the server the estimate stands; what needs the server fails.
        if (!inTransaction_ && !Alive()) {
            counting->failed = true;
            return;
        }
        EnsureAlive();
        const std::string& core = rest.core.empty() ? rest.statement->text : rest.core;
        const std::string count = "SELECT COUNT(*) FROM (" + core + ") torel_contagem";
        if (inTransaction_) {
            ResultHandle r(Rows(count, *rest.statement, rest.binds, {}), PQclear);
            counting->exact = ParseInt(PQgetvalue(r.get(), 0, 0), PQgetlength(r.get(), 0, 0));
            return;
        }
        if (counting->estimate < 0) counting->estimate = Estimate("SELECT 1 FROM (" + core + ") torel_contagem", rest);
        Send(count, *rest.statement, rest.binds, {}, true);
        counting_ = counting;
        ++counting->sent;
        counting->running = true;
    }

    // The keys of the first row of SPAN whose COLUMNS (as the screens name
    // them) hold VALUES, and how many rows of SPAN come before it; false
    // without one.
    bool Find(const Rest& rest, const Span& span, const std::vector<std::string>& columns,
              const std::vector<std::string>& values, std::vector<std::string>& keys, int64_t& before) {
        EnsureAlive();
        std::vector<std::string> where, extra;
        for (size_t i = 0; i < columns.size(); ++i) {
            where.push_back(columns[i]);
            where.push_back(values[i]);
        }
        const std::string text = Reduced(rest, Joined(rest.keys, ""), span, where, extra) + " ORDER BY " +
                                 Joined(rest.keys, "") + " LIMIT 1";
        ResultHandle found(Rows(text, *rest.statement, rest.binds, extra), PQclear);
        if (PQntuples(found.get()) == 0) return false;
        for (int c = 0; c < PQnfields(found.get()); ++c) keys.emplace_back(PQgetvalue(found.get(), 0, c));
        extra.clear();
        const Span between{span.after, span.from, keys, false};
        ResultHandle counted(Rows(Reduced(rest, "COUNT(*)", between, {}, extra), *rest.statement, rest.binds, extra),
                             PQclear);
        before = ParseInt(PQgetvalue(counted.get(), 0, 0), PQgetlength(counted.get(), 0, 0));
        return true;
    }

    std::unique_ptr<DriverResult> ExecuteReadOnly(std::string_view sql, const std::vector<BindValue>& binds) override {
        std::shared_ptr<const Translation> t = Translate(sql);
        if (!t->block.empty() || t->kind != Statement::Kind::Run || !IsQuery(t->text))
            throw EDBEngineError("Só uma consulta pode ser usada como critério: " + std::string(sql), "42601");
        EnsureAlive();
        const bool own = !inTransaction_;
        Simple(own ? std::string("BEGIN") : std::string("SAVEPOINT ") + kReadOnly);
        ResultHandle r(nullptr, PQclear);
        try {
            Simple("SET TRANSACTION READ ONLY");
            r.reset(Send(t->text, *t, binds));
        } catch (...) {
            try {
                UndoReadOnly(own);
            } catch (...) {
                // The statement's own failure is the one reported.
            }
            throw;
        }
        UndoReadOnly(own);
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) ServerError(r.get(), conn_);
        received_ += PQntuples(r.get());
        return std::make_unique<PgResult>(r.release(), *t, link_);
    }

    int64_t RowsReceived() const override { return received_; }

    // The next COUNT rows of the cursor (all that are left when negative).
    PGresult* Fetch(const std::string& cursor, int count) {
        EnsureAlive();
        const std::string command = count < 0 ? "FETCH ALL FROM " + cursor
                                              : "FETCH FORWARD " + std::to_string(count) + " FROM " + cursor;
        PGresult* r = Exec(command);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            ResultHandle hold(r, PQclear);
            ServerError(r, conn_);
        }
        received_ += PQntuples(r);
        return r;
    }

    void CloseCursor(const std::string& cursor) {
        if (!Alive()) return;
        // A cursor that cannot be closed (a failed transaction) ends with the session.
        ResultHandle r(Exec("CLOSE " + cursor), PQclear);
    }

    void StartTransaction() override {
        EnsureAlive();
        Simple("BEGIN");
        inTransaction_ = true;
    }
    void StartSnapshot() override {
        EnsureAlive();
        Simple("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        inTransaction_ = true;
    }
    // A transaction lost with the connection cannot be committed; rolling it
    // back only ends it, the server having undone it already.
    void Commit() override {
        inTransaction_ = false;
        EnsureAlive();
        Simple("COMMIT");
    }
    void Rollback() override {
        inTransaction_ = false;
        if (Alive()) Simple("ROLLBACK");
    }
    bool InTransaction() const override { return inTransaction_; }
    void Savepoint(const std::string& name) override { Simple("SAVEPOINT " + name); }
    void RollbackToSavepoint(const std::string& name) override { Simple("ROLLBACK TO SAVEPOINT " + name); }
    void ReleaseSavepoint(const std::string& name) override { Simple("RELEASE SAVEPOINT " + name); }
    bool Alive() const override {
        // What the server sent meanwhile is read without waiting: a session
        // it ended leaves its last message and then the end of the stream,
        // so two reads tell an idle connection from a closed one before any
        // statement is sent on it.
        for (int i = 0; i < 2 && PQstatus(conn_) == CONNECTION_OK; ++i) PQconsumeInput(conn_);
        return PQstatus(conn_) == CONNECTION_OK;
    }

    // Takes the rows of a result that goes, to free them while the server
    // works on the next statement (FreeReleased). Only the last result let
    // go of waits so: one let go of before it is freed now, so that a
    // connection left idle holds one result's rows at most.
    void Release(std::vector<ResultHandle>& chunks) {
        FreeReleased();
        for (ResultHandle& chunk : chunks) released_.push_back(chunk.release());
    }

private:
    static constexpr const char* kGuard = "torel_statement";
    // Beyond these, the rest of a statement read by keys is read whole.
    static constexpr int kScreenRowsInOrder = 20000;

    static constexpr const char* kReadOnly = "torel_read_only";

    // Undoes everything the read-only statement did, its settings and locks
    // with it; a lost connection took it all already.
    void UndoReadOnly(bool own) {
        if (!Alive()) return;
        if (own) {
            Simple("ROLLBACK");
            return;
        }
        Simple(std::string("ROLLBACK TO SAVEPOINT ") + kReadOnly);
        Simple(std::string("RELEASE SAVEPOINT ") + kReadOnly);
    }

    std::unique_ptr<DriverResult> Empty(const Translation& t) {
        return std::make_unique<PgResult>(PQmakeEmptyPGresult(conn_, PGRES_COMMAND_OK), t);
    }

    // Runs one statement; with guard (inside a transaction) a failing
    // statement is undone alone, so the transaction stays usable, as on Oracle.
    std::unique_ptr<DriverResult> Run(const Statement& s, const std::vector<BindValue>& binds, const Translation& t,
                                      bool guard) {
        switch (s.kind) {
            case Statement::Kind::Commit: Commit(); return Empty(t);
            case Statement::Kind::Rollback: Rollback(); return Empty(t);
            // Setting a savepoint cannot fail inside a transaction; a guard of
            // the driver's around it would be released with it.
            case Statement::Kind::Savepoint: Simple(s.text); return Empty(t);
            // Going back to (or releasing) the application's savepoint ends
            // the guard set after it; only a failure leaves the guard to undo.
            case Statement::Kind::BackToSavepoint:
                if (guard) Simple(std::string("SAVEPOINT ") + kGuard);
                try {
                    Simple(s.text);
                } catch (...) {
                    if (guard) Undo();
                    throw;
                }
                return Empty(t);
            case Statement::Kind::Run: break;
        }
        if (s.text.empty()) return Empty(t);
        return std::make_unique<PgResult>(Guarded(s.text, s, binds, {}, guard), t, link_);
    }

    // Sends TEXT; with GUARD a failure undoes the statement alone. The
    // server's result, which the caller frees.
    PGresult* Guarded(const std::string& text, const Statement& s, const std::vector<BindValue>& binds,
                      const std::vector<std::string>& extra, bool guard) {
        if (guard) Simple(std::string("SAVEPOINT ") + kGuard);
        PGresult* r = nullptr;
        try {
            r = Send(text, s, binds, extra);
        } catch (...) {
            if (guard) Undo();
            throw;
        }
        ExecStatusType status = PQresultStatus(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::unique_ptr<PGresult, void (*)(PGresult*)> hold(r, PQclear);
            if (guard && Alive()) Undo();
            ServerError(r, conn_);
        }
        if (status == PGRES_TUPLES_OK) received_ += PQntuples(r);
        if (guard) {
            try {
                Simple(std::string("RELEASE SAVEPOINT ") + kGuard);
            } catch (...) {
                PQclear(r);
                throw;
            }
        }
        return r;
    }

    // A query of the statement S, inside the session's transaction as any other.
    PGresult* Rows(const std::string& text, const Statement& s, const std::vector<BindValue>& binds,
                   const std::vector<std::string>& extra) {
        return Guarded(text, s, binds, extra, inTransaction_);
    }

    // The query without the ORDER BY that ends it; empty when something
    // follows the ORDER BY (a row limit, a lock) that a screen cannot keep.
    static std::string WithoutOrderBy(const std::string& text) {
        const std::vector<sql::Token> tokens = sql::Tokenize(text);
        int depth = 0;
        size_t order = tokens.size();
        for (size_t i = 0; i < tokens.size(); ++i) {
            const sql::Token& tk = tokens[i];
            if (tk.IsSymbol("(")) ++depth;
            if (tk.IsSymbol(")")) --depth;
            if (depth != 0 || tk.kind != sql::TokenKind::Name) continue;
            if (tk.IsWord("ORDER")) order = i;
            for (const char* word : {"LIMIT", "OFFSET", "FETCH", "FOR", "UNION", "INTERSECT", "EXCEPT"})
                if (tk.IsWord(word) && order < i) return {};
        }
        return sql::Join(std::vector<sql::Token>(tokens.begin(), tokens.begin() + std::ptrdiff_t(order)));
    }

    static bool IsQuery(const std::string& text) {
        size_t i = text.find_first_not_of(" \t\r\n(");
        if (i == std::string::npos) return false;
        auto starts = [&](std::string_view word) {
            return text.size() >= i + word.size() && rtl::SameText(text.substr(i, word.size()), String(word));
        };
        return starts("SELECT") || starts("WITH");
    }

    // Sends TEXT with the statement's binds taken from BINDS by name.
    // EXTRA values follow, untyped, so that the server reads each as what it meets.
    // With ASYNC the statement is only sent (nullptr back): Settle reads it.
    PGresult* Send(const std::string& text, const Statement& s, const std::vector<BindValue>& binds,
                   const std::vector<std::string>& extra = {}, bool async = false) {
        Settle();
        const size_t named = s.binds.size(), fixed = named + s.fixed.size(), n = fixed + extra.size();
        std::vector<Bound> bound(n);
        // Names match in any case; of two values of one name the last counts.
        std::unordered_map<std::string, const BindValue*> byName;
        byName.reserve(binds.size());
        for (const auto& candidate : binds) byName[rtl::UpperCase(candidate.name)] = &candidate;
        for (size_t i = 0; i < named; ++i) {
            auto b = byName.find(rtl::UpperCase(s.binds[i]));
            if (b == byName.end()) throw rtl::EDatabaseError("Parâmetro '" + s.binds[i] + "' não encontrado");
            bound[i] = BindOf(*b->second);
        }
        for (size_t i = named; i < fixed; ++i) bound[i] = Bound{kText, s.fixed[i - named], false, false};
        for (size_t i = fixed; i < n; ++i) bound[i] = Bound{0, extra[i - fixed], false, false};
        std::vector<Oid> types(n);
        std::vector<const char*> values(n);
        std::vector<int> lengths(n), formats(n);
        for (size_t i = 0; i < n; ++i) {
            types[i] = bound[i].type;
            values[i] = bound[i].null ? nullptr : bound[i].text.c_str();
            lengths[i] = int(bound[i].text.size());
            formats[i] = bound[i].binary ? 1 : 0;
        }
        Drain();
        if (!PQsendQueryParams(conn_, text.c_str(), int(n), types.data(), values.data(), lengths.data(), formats.data(), 0)) {
            if (async) ServerError(nullptr, conn_);
            return nullptr;
        }
        if (!async) return Await();
        busy_ = true;
        return nullptr;
    }

    // The rows of results let go of are freed while the server works on
    // the statement sent next, instead of when they are let go of.
    void FreeReleased() {
        for (PGresult* r : released_) PQclear(r);
        released_.clear();
    }

    // Results a statement left unread are dropped before another is sent.
    void Drain() {
        while (PGresult* r = PQgetResult(conn_)) PQclear(r);
    }

    // The result of the statement sent (nullptr when none came): the last
    // of them, as the library's blocking call gives it.
    PGresult* Await() {
        FreeReleased();
        PGresult* last = nullptr;
        while (PGresult* r = PQgetResult(conn_)) {
            PQclear(last);
            last = r;
            if (PQstatus(conn_) == CONNECTION_BAD) break;
        }
        return last;
    }

    // Back to the guard set before the failed statement, and the guard gone:
    // the transaction is as it was before the statement.
    void Undo() {
        try {
            Simple(std::string("ROLLBACK TO SAVEPOINT ") + kGuard);
            Simple(std::string("RELEASE SAVEPOINT ") + kGuard);
        } catch (...) {
            // The statement's own failure is the one reported.
        }
    }

    // An anonymous block is one call, as on Oracle: when one of its
    // statements fails, what the block did since it began (or since its last
    // COMMIT) is undone and the failure raised. A COMMIT or ROLLBACK inside
    // ends the session's transaction; the rest of the block then commits
    // when it ends, as every statement outside a transaction does.
    void RunBlock(const Translation& t, const std::vector<BindValue>& binds) {
        bool own = !inTransaction_;
        Simple(own ? "BEGIN" : std::string("SAVEPOINT ") + kGuard);
        try {
            for (const Statement& s : t.block) {
                if (s.kind != Statement::Kind::Commit && s.kind != Statement::Kind::Rollback) {
                    Run(s, binds, t, false);
                    continue;
                }
                Simple(s.kind == Statement::Kind::Commit ? "COMMIT" : "ROLLBACK");
                inTransaction_ = false;
                own = true;
                Simple("BEGIN");
            }
            Simple(own ? "COMMIT" : std::string("RELEASE SAVEPOINT ") + kGuard);
        } catch (...) {
            if (!Alive()) throw;
            if (own) {
                try {
                    Simple("ROLLBACK");
                } catch (...) {
                    // The first failure is the one reported.
                }
            } else {
                Undo();
            }
            throw;
        }
    }

    // The planner's guess of the rows of QUERY.
    int64_t Estimate(const std::string& query, const Rest& rest) {
        ResultHandle plan(Send("EXPLAIN " + query, *rest.statement, rest.binds), PQclear);
        if (PQresultStatus(plan.get()) != PGRES_TUPLES_OK || PQntuples(plan.get()) == 0) ServerError(plan.get(), conn_);
        const std::string top = PQgetvalue(plan.get(), 0, 0);
        const size_t at = top.find(" rows=");
        return at == std::string::npos ? 0 : std::atoll(top.c_str() + at + 6);
    }

    // Reads the count under way when the server has sent it, without waiting.
    void Poll() {
        if (!busy_) return;
        PQconsumeInput(conn_);
        if (!PQisBusy(conn_)) Settle();
    }

    // Before another statement: the count under way is read when done, else
    // cancelled (its result dropped), so that the connection is free.
    void Settle() {
        if (!busy_) return;
        PQconsumeInput(conn_);
        const bool cancelled = PQisBusy(conn_);
        if (cancelled) {
            if (PGcancel* cancel = PQgetCancel(conn_)) {
                char error[256];
                PQcancel(cancel, error, sizeof error);
                PQfreeCancel(cancel);
            }
        }
        const std::shared_ptr<Counting> counting = counting_.lock();
        while (PGresult* r = PQgetResult(conn_)) {
            if (PQresultStatus(r) == PGRES_TUPLES_OK) received_ += PQntuples(r);
            if (counting && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
                counting->exact = ParseInt(PQgetvalue(r, 0, 0), PQgetlength(r, 0, 0));
            else if (counting && !cancelled && PQresultStatus(r) != PGRES_TUPLES_OK)
                counting->failed = true;
            PQclear(r);
        }
        if (counting) counting->running = false;
        busy_ = false;
        counting_.reset();
    }

    // A lost connection is not made again here: the driver does not know the
    // steps that prepared the log-on (role, settings, company), and a session
    // without them would run as someone else. It stays failing until its
    // owner logs on again.
    void EnsureAlive() const {
        if (!Alive()) throw EDBEngineError("A conexão com o banco de dados foi perdida", "08003", ekConnectionLost);
    }

    // A statement without parameters, once the count under way is settled.
    PGresult* Exec(const std::string& command) {
        Settle();
        Drain();
        return PQsendQuery(conn_, command.c_str()) ? Await() : nullptr;
    }

    void Simple(const std::string& command) {
        ResultHandle r(Exec(command), PQclear);
        if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) ServerError(r.get(), conn_);
    }

    PGconn* conn_;
    std::shared_ptr<ConnectionLink> link_;
    int64_t received_ = 0;
    int64_t cursors_ = 0;
    // Stays set when the connection is lost inside a transaction, so that
    // the owner sees the transaction end (commit fails, rollback ends it)
    // rather than a statement silently running outside it.
    bool inTransaction_ = false;
    // A count sent and not read yet, and the result it is for.
    bool busy_ = false;
    std::weak_ptr<Counting> counting_;
    std::vector<PGresult*> released_;
};

PgResult::~PgResult() {
    Finish();
    if (link_ && link_->connection) link_->connection->Release(chunks_);
}

void PgResult::Finish() {
    if (!rest_) return;
    if (!rest_->cursor.empty() && link_->connection) link_->connection->CloseCursor(rest_->cursor);
    rest_.reset();
}

void PgResult::KeyColumns() {
    for (const String& key : rest_->keyNames) {
        int found = -1;
        for (int c = 0; c < ColumnCount() && found < 0; ++c)
            if (rtl::SameText(columns_[size_t(c)].name, key)) found = c;
        if (found < 0) throw rtl::EDatabaseError("Campo '" + key + "' não encontrado");
        keyColumns_.push_back(found);
    }
}

std::vector<std::string> PgResult::KeysAt(int row) const {
    std::vector<std::string> keys;
    auto [r, i] = Locate(row);
    for (int c : keyColumns_) {
        // A null key would compare with nothing: every row after it would be lost.
        if (PQgetisnull(r, i, c)) throw rtl::EDatabaseError("Campo '" + columns_[size_t(c)].name + "' sem valor");
        keys.emplace_back(PQgetvalue(r, i, c), size_t(PQgetlength(r, i, c)));
    }
    return keys;
}

void PgResult::FinishWhenRead() {
    if (!tail_ && gapStart_ == gapEnd_) Finish();
}

std::pair<const PGresult*, int> PgResult::InChunks(int row) const {
    if (row >= gapStart_ && row < gapEnd_) Fill(row);
    size_t c = chunks_.size() == 1 ? 0 : size_t(std::upper_bound(starts_.begin(), starts_.end(), row) - starts_.begin()) - 1;
    const PGresult* r = chunks_[c].get();
    return {r, reversed_[c] ? PQntuples(r) - 1 - (row - starts_[c]) : row - starts_[c]};
}

void PgResult::Place(PGresult* r, int start, bool reversed) const {
    whole_ = nullptr;
    const size_t at = size_t(std::upper_bound(starts_.begin(), starts_.end(), start) - starts_.begin());
    chunks_.emplace(chunks_.begin() + std::ptrdiff_t(at), r, PQclear);
    starts_.insert(starts_.begin() + std::ptrdiff_t(at), start);
    reversed_.insert(reversed_.begin() + std::ptrdiff_t(at), reversed);
}

PgConnection& PgResult::Connection() const {
    if (!link_->connection) throw EDBEngineError("A conexão com o banco de dados foi perdida", "08003");
    return *link_->connection;
}

void PgResult::Fill(int row, bool whole) const {
    // From the nearer end, a screen at least, so that rows read one after
    // the other take few statements.
    const bool forward = row - gapStart_ < gapEnd_ - row;
    const int gap = gapEnd_ - gapStart_;
    const int asked = whole ? gap : std::min(gap, std::max(forward ? row - gapStart_ + 1 : gapEnd_ - row, kScreenRows));
    const Span span{KeysAt(gapStart_ - 1), false, KeysAt(gapEnd_), !forward};
    PGresult* r = Connection().Screen(*rest_, span, asked);
    const int n = PQntuples(r);
    // An empty piece takes no place: placed at the gap's end it would stand
    // in for the rows held after it.
    if (n == 0)
        PQclear(r);
    else
        Place(r, forward ? gapStart_ : gapEnd_ - n, !forward);
    (forward ? gapStart_ : gapEnd_) += forward ? n : -n;
    // Fewer rows than places: rows went meanwhile, and their places stay empty.
    if (n < asked) {
        Place(nullptr, gapStart_, false);
        gapStart_ = gapEnd_;
    }
}

int PgResult::Seek(const std::vector<int>& columns, const std::vector<Variant>& values) {
    if (!rest_ || !rest_->cursor.empty() || !tail_ || rows_ == 0 || gapStart_ != gapEnd_) return -2;
    PgConnection& connection = Connection();
    std::vector<std::string> names, texts;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnDesc& column = columns_[size_t(columns[i])];
        const bool text = values[i].VarType() == rtl::varString || values[i].VarType() == rtl::varUString;
        // An empty text binds NULL, which no row equals.
        if (!values[i].IsNumeric() && (!text || values[i].AsString().empty())) return -2;
        names.push_back(PgConnection::ScreenColumn(*rest_->statement, column.name));
        // Written as a bound value of the column's kind ('.' for decimals);
        // a key that is no value of that kind matches no row.
        try {
            texts.push_back(BindOf(BindValue{"", column.type, values[i]}).text);
        } catch (const rtl::Exception&) {
            return -1;
        }
    }
    std::vector<std::string> keys;
    int64_t between = 0;
    if (!connection.Find(*rest_, Span{KeysAt(rows_ - 1), false, {}, false}, names, texts, keys, between)) return -1;
    PGresult* r = connection.Screen(*rest_, Span{keys, true, {}, false}, kScreenRows);
    const int n = PQntuples(r);
    // The row went since it was found.
    if (n == 0) {
        PQclear(r);
        return -1;
    }
    gapStart_ = rows_;
    gapEnd_ = rows_ + int(between);
    Place(r, gapEnd_, false);
    rows_ = gapEnd_ + n;
    tail_ = n == kScreenRows;
    const int place = gapEnd_;
    FinishWhenRead();
    return place;
}

int PgResult::FetchMore(int count) {
    if (!rest_ || count == 0) return 0;
    PgConnection& connection = Connection();
    // Every row: those between the rows held too.
    if (count < 0)
        if (gapStart_ < gapEnd_) Fill(gapStart_, true);
    if (!tail_) {
        FinishWhenRead();
        return 0;
    }
    PGresult* r = rest_->cursor.empty() ? connection.Screen(*rest_, Span{KeysAt(rows_ - 1), false, {}, false}, count)
                                        : connection.Fetch(rest_->cursor, count);
    const int n = PQntuples(r);
    if (n == 0) {
        PQclear(r);
    } else {
        Place(r, rows_, false);
        rows_ += n;
    }
    if (count < 0 || n < count) tail_ = false;
    FinishWhenRead();
    return n;
}

int64_t PgResult::TotalRows() {
    if (!rest_) return rows_;
    if (!counting_) counting_ = std::make_shared<Counting>();
    if (counting_->exact < 0) Connection().Count(*rest_, counting_);
    // Rows another station added since the count are there once read.
    return std::max<int64_t>(counting_->exact >= 0 ? counting_->exact : counting_->estimate, rows_);
}

struct Registrar {
    Registrar() { RegisterDriver("ORACLE", &Connect); }
} registrar;

}  // namespace

ColumnDesc DescribeColumn(unsigned typeOid, int mod) {
    ColumnDesc c;
    switch (typeOid) {
        case kBool: c.type = ftBoolean; break;
        case kBytea: c.type = ftBlob; break;
        case kInt2: c.type = ftSmallint; break;
        case kInt4: c.type = ftInteger; break;
        case kInt8: case kOid: c.type = ftLargeint; break;
        case kFloat4: case kFloat8: c.type = ftFloat; break;
        case kNumeric:
            // NUMBER(p) with p up to 9 is an integer field, up to 18 a large
            // integer; every other NUMBER reads as floating point.
            c.type = ftFloat;
            if (mod >= 4) {
                c.precision = ((mod - 4) >> 16) & 0xffff;
                c.scale = (mod - 4) & 0xffff;
                if (c.scale == 0 && c.precision <= 9) c.type = ftInteger;
                else if (c.scale == 0 && c.precision <= 18) c.type = ftLargeint;
            }
            break;
        // Oracle's DATE holds a time of day: every date reads as date-time.
        case kDate: case kTimestamp: case kTimestampTz: c.type = ftDateTime; break;
        case kTime: c.type = ftTime; break;
        case kVarchar: case kBpchar:
            c.type = ftString;
            c.size = mod >= 4 ? mod - 4 : 0;
            break;
        default:  // text, name, char and every other type read as text
            c.type = ftString;
            break;
    }
    return c;
}

std::unique_ptr<DriverConnection> Connect(const rtl::TStrings& params) {
    std::vector<const char*> keys, values;
    std::vector<std::string> held;
    held.reserve(8);
    auto add = [&](const char* key, const std::string& value) {
        if (value.empty()) return;
        held.push_back(value);
        keys.push_back(key);
        values.push_back(held.back().c_str());
    };
    add("dbname", params.Values("SERVER NAME"));
    add("user", params.Values("USER NAME"));
    add("password", params.Values("PASSWORD"));
    add("application_name", "torel");
    add("client_encoding", "UTF8");
    // Oracle's functions and DUAL (orafce) come before the server's own, and
    // dates travel in ISO form whatever the server's default.
    add("options", "-c search_path=oracle,public,pg_catalog -c DateStyle=ISO,DMY");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname 0: a database name is never read as connection options.
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        throw EDBEngineError(message, "08006", ekConnectionLost);
    }
    return std::make_unique<PgConnection>(conn);
}

}  // namespace db::postgres
