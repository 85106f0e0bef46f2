/*
 * Checks how database column types, column names and bound parameters come back through the
 * dataset layer. The first test builds a table through the shared TestDatabase and then reads it
 * on a fresh TestConnection; the other two select from DUAL alone. Each test opens the query and
 * then checks fields by class name, Size and text. The expected texts use a comma for decimals and
 * day/month/year dates.
 */
#include <gtest/gtest.h>

#include "tests/support/testdb.h"

using namespace db;
using testsupport::TestConnection;
using testsupport::TestDatabase;

// Every declared column kind of the product's tables, and the field class,
// size and value the datasets read it as.
TEST(TypeMapping, ColumnsReadAsTheFieldClassesTheSystemExpects) {
    // Both statements go in one Exec string. The C++ escape leaves a single backslash, so the
    // server reads the bytea literal as hex and returns the three bytes checked after the loop.
    TestDatabase::Get().Exec(
        "CREATE TABLE tipos (n_int numeric(9), n_big numeric(15), n_real numeric(15,4), n_free numeric,"
        " i2 smallint, i4 integer, i8 bigint, f8 double precision, v varchar(40), c char(2), t text,"
        " d timestamp(0), dd date, b bytea, l boolean);"
        "INSERT INTO tipos VALUES (123456789, 123456789012345, 1234.5678, 0.1, 7, 8, 9, 2.5, 'SÃO JOÃO', 'S',"
        " 'longo', '2024-02-29 13:45:10', '2024-03-01', '\\x00ff41', true)");
    // The connection is opened only after Exec, so the table and its row already exist when the
    // query runs.
    TestConnection conn;
    auto q = conn.Query("SELECT * FROM tipos");
    q->Open();
    // A size of 0 marks a field with no fixed width expected, and a null text skips the string
    // check.
    struct Case {
        const char* field;
        const char* className;
        int size;
        const char* text;
    } cases[] = {
        {"N_INT", "TIntegerField", 0, "123456789"},
        {"N_BIG", "TLargeintField", 0, "123456789012345"},
        {"N_REAL", "TFloatField", 0, "1234,5678"},
        {"N_FREE", "TFloatField", 0, "0,1"},
        {"I2", "TSmallintField", 0, "7"},
        {"I4", "TIntegerField", 0, "8"},
        {"I8", "TLargeintField", 0, "9"},
        {"F8", "TFloatField", 0, "2,5"},
        {"V", "TStringField", 40, "SÃO JOÃO"},
        {"C", "TStringField", 2, "S "},
        {"T", "TStringField", 0, "longo"},
        {"D", "TDateTimeField", 0, "29/02/2024 13:45:10"},
        {"DD", "TDateTimeField", 0, "01/03/2024"},
        {"B", "TBlobField", 0, nullptr},
        {"L", "TBooleanField", 0, "True"},
    };
    // This stops the test if the query returns any column beyond the 15 cases, or fewer than 15.
    ASSERT_EQ(q->FieldCount(), int(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The table's columns are lower case while the cases name them in upper case.
        TField* f = q->FieldByName(c.field);
        EXPECT_STREQ(f->ClassName(), c.className);
        EXPECT_EQ(f->Size, c.size);
        if (c.text) {
            EXPECT_EQ(f->AsString(), c.text);
        }
    }
    // The expected string is built with an explicit length of 3, because its leading zero byte
    // would end a C string at once.
    EXPECT_EQ(q->FieldByName("B")->AsString(), std::string("\0\xff" "A", 3));
    // Lookup by the lower-case name, with exact double equality against the same literal.
    EXPECT_EQ(q->FieldByName("n_real")->AsFloat(), 1234.5678);
    EXPECT_EQ(q->FieldByName("D")->AsDateTime(), rtl::EncodeDate(2024, 2, 29) + rtl::EncodeTime(13, 45, 10, 0));
}

TEST(TypeMapping, UnquotedNamesComeBackUpperCaseAndQuotedAliasesKeepTheirCase) {
    TestConnection conn;
    // The second alias shows that quoting keeps the accent and case of a name.
    auto q = conn.Query("SELECT 1 AS codigo, 2 AS \"Código\", 3 AS \"MixedCase\", 4 Nome FROM DUAL");
    q->Open();
    EXPECT_EQ(q->Fields(0)->FieldName, "CODIGO");
    EXPECT_EQ(q->Fields(1)->FieldName, "Código");
    EXPECT_EQ(q->Fields(2)->FieldName, "MixedCase");
    EXPECT_EQ(q->Fields(3)->FieldName, "NOME");
    EXPECT_EQ(q->FieldByName("nome")->AsInteger(), 4);  // found without regard to case
}

TEST(TypeMapping, ParametersAreBoundAsTyped) {
    TestConnection conn;
    auto q = conn.Query(
        "SELECT :i + 1 AS I, :f * 2 AS F, :c AS C, :d + interval '1 day' AS D, :s || 'x' AS S, "
        "CAST(:n AS varchar) IS NULL AS N FROM DUAL");
    q->ParamByName("i")->SetAsInteger(41);
    q->ParamByName("f")->SetAsFloat(1.1);
    // The value 2.675 keeps all three decimals and reads back as "2,675".
    q->ParamByName("c")->SetAsCurrency(rtl::Currency(2.675));
    q->ParamByName("d")->SetAsDateTime(rtl::EncodeDate(2024, 2, 28) + rtl::EncodeTime(10, 0, 0, 0));
    q->ParamByName("s")->SetAsString("ação");
    q->ParamByName("n")->SetAsString("");
    q->Open();
    EXPECT_EQ(q->FieldByName("I")->AsInteger(), 42);
    EXPECT_EQ(q->FieldByName("F")->AsString(), "2,2");
    EXPECT_EQ(q->FieldByName("C")->AsString(), "2,675");
    // Adding one day to 28/02/2024 lands on 29/02, which holds because 2024 is a leap year.
    EXPECT_EQ(q->FieldByName("D")->AsString(), "29/02/2024 10:00:00");
    EXPECT_EQ(q->FieldByName("S")->AsString(), "açãox");
    EXPECT_TRUE(q->FieldByName("N")->AsBoolean());  // an empty text binds as NULL
}
