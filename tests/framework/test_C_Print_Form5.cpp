// The print-window base: the guard around its report buttons, the
// spreadsheet and PDF exports (read back by readers that are not ours),
// and the export dialog.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <set>

#include "framework/C_Print_Form5.h"
#include "framework/U_RelatorioExportar.h"
#include "platform/export/opener.h"
#include "platform/ui/useractions.h"
#include "tests/platform/report/listing.h"
#include "tests/support/readback.h"
#include "tests/support/testdb.h"
#include "tests/support/uitest.h"

using namespace ui;
using framework::TF_Print_Form5;
using framework::TF_RelatorioExportar;
using testsupport::Output;
using testsupport::ReadXlsx;
using ui::test::TScript;
using ui::test::TUser;
using reporttest::Listing;
using uitest::TMemDataSet;
using Lines = std::vector<std::string>;

namespace {

// A report window whose report code counts its runs; it can fail once, or
// see the user click again while it runs (as the report engine lets the
// window's messages through).
class TF_RelatorioTeste : public TF_Print_Form5 {
public:
    // The name is what script.Window("F_RelatorioTeste") looks for. Once both buttons share one
    // handler, the sender's name is the only thing that tells a view click from a print click.
    explicit TF_RelatorioTeste(rtl::TComponent* owner) : TF_Print_Form5(owner) {
        SetName("F_RelatorioTeste");
        B_Imprime->OnClick = B_Visualiza->OnClick;  // one handler on both buttons
    }
    const char* ClassName() const override { return "TF_RelatorioTeste"; }
    // The sender is recorded before anything else, so the failing run is counted too. Falhar is
    // cleared before the throw, so only the first run fails. CliqueDuranteORelatorio is never
    // cleared, so each nested click, if let through, would call this handler again and click again
    // without end. The guard test expects them dropped, which leaves Remetentes holding only the
    // clicks the script makes.
    void B_VisualizaClick(rtl::TComponent* Sender) override {
        Remetentes.push_back(static_cast<TControl*>(Sender)->Name());
        if (Falhar) {
            Falhar = false;
            throw rtl::Exception("Sem dados para o relatório");
        }
        if (CliqueDuranteORelatorio) {
            user::Click(*B_Visualiza);
            user::Click(*B_Imprime);
        }
    }
    // Names of the buttons whose clicks reached the handler, in order.
    std::vector<String> Remetentes;
    // Makes the next run throw once, then clears itself.
    bool Falhar = false;
    // Makes each run click both buttons from inside itself. It stays set for every later run.
    bool CliqueDuranteORelatorio = false;
};

// Files of one test in a folder of their own; the desktop opener records
// what it is given.
class PrintForm5 : public ::testing::Test {
protected:
    // The folder is named by process id, so separate test processes never share files.
    // DocumentOpener is a global hook, and TearDown must put OpenWithDesktop back because this
    // lambda captures the fixture.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("test_print_form5_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // Setting FalhaAoAbrir makes the opener throw before recording anything. That is how an
        // export whose file cannot be opened by any application is produced.
        exporting::DocumentOpener = [this](const String& path) {
            if (FalhaAoAbrir) throw rtl::Exception("no application");
            Abertos.push_back(path);
        };
    }
    // remove_all also clears the per-case subfolders. By then each TDiscoProprio has already been
    // unmounted, since it lives inside its test's loop.
    void TearDown() override {
        exporting::DocumentOpener = exporting::OpenWithDesktop;
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Reads the whole file as bytes, so tests can compare it with the placeholder text written
    // before an export.
    static std::string Conteudo(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::filesystem::path dir_;
    // Paths handed to the opener, in call order. An export whose completion question is answered
    // No adds nothing.
    std::vector<String> Abertos;
    bool FalhaAoAbrir = false;
};

// Rows of every kind the export tells apart, with a null among them.
std::unique_ptr<TMemDataSet> Abates() {
    // The second row's PESO is null, and the spreadsheet tests expect no A3 cell at all rather
    // than an empty or zero one.
    auto q = std::make_unique<TMemDataSet>(
        nullptr,
        std::vector<db::ColumnDesc>{{"PESO", db::ftFloat},
                                    {"VALOR", db::ftCurrency},
                                    {"CODIGO", db::ftInteger},
                                    {"LOTE", db::ftSmallint},
                                    {"DATA_ABATE", db::ftDateTime},
                                    {"DESCRICAO", db::ftString, 40}},
        std::vector<std::vector<Variant>>{
            {2.5, rtl::Currency(1234.5), 17, int16_t(3), rtl::TDateTime(rtl::EncodeDate(2026, 12, 16)), "Alcatra"},
            {Variant::Null(), rtl::Currency(0.1), 18, int16_t(4),
             rtl::TDateTime(rtl::EncodeDate(2026, 12, 17) + rtl::EncodeTime(6, 30, 0, 0)), "Picanha"},
        },
        false);
    // The labels and the format are set on the opened fields. Row 1 of each expected sheet shows
    // these labels, while LOTE and DESCRICAO, left unlabelled, appear under their field names.
    q->Open();
    q->FieldByName("PESO")->SetDisplayLabel("Peso (kg)");
    q->FieldByName("VALOR")->SetDisplayLabel("Valor");
    // This format does not reach the sheet: B2 is still expected as the plain number 1234.5 in
    // General format.
    q->FieldByName("VALOR")->DisplayFormat = "###,###,##0.00";
    q->FieldByName("CODIGO")->SetDisplayLabel("Código");
    q->FieldByName("DATA_ABATE")->SetDisplayLabel("Data do Abate");
    return q;
}

// These texts are matched whole by script.Message, CR LF pairs and accents included, so any change
// in wording breaks every test that queues them.
const char* const kConcluida = "Exportação concluída! \r\nDeseja visualizar a planilha?";
const char* const kSobrescrever = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
const char* const kErroAoGerar = "Erro ao Gerar Arquivo!";

}  // namespace

// The default bar shows only view, print and exit. Export and send stay hidden, and exit sits
// right after the first separator, its Left equal to the separator's Left plus Width.
TEST_F(PrintForm5, TheBarOfAReportWindow) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Print_Form5>(&owner);
    EXPECT_EQ(form->Caption, "Relatorio");
    EXPECT_TRUE(form->KeyPreview);
    EXPECT_TRUE(form->BorderIcons == TBorderIcons{biSystemMenu});
    std::vector<String> visiveis;
    for (auto* b : {form->B_Visualiza, form->B_Imprime, form->B_Exportar, form->B_Envia, form->B_Sair})
        if (b->Visible()) visiveis.push_back(b->Caption + " (" + b->Hint + ")");
    EXPECT_EQ(visiveis, (std::vector<String>{"&Visualiza (Exibir o relatório em vídeo)",
                                             "&Imprime (Imprimir o relatório)", "&Sair (Fechar a janela)"}));
    EXPECT_EQ(form->B_Sair->Left, form->Panel_Separator_1->Left + form->Panel_Separator_1->Width);

    // Switching the dispatcher's active language retranslates the open form at once. The checks
    // after each switch show captions and hints changed without recreating the form.
    i18n::TsiLangDispatcher idiomas;
    form->siLang_F_Print_Form5->SetDispatcher(&idiomas);
    idiomas.SetActiveLanguage(3);
    EXPECT_EQ(form->Caption, "Report");
    EXPECT_EQ(form->B_Visualiza->Caption + form->B_Imprime->Caption + form->B_Sair->Caption, "&View&PrintE&xit");
    EXPECT_EQ(form->B_Sair->Hint, "Close the window");
    idiomas.SetActiveLanguage(2);
    EXPECT_EQ(form->Caption, "Reporte");
    EXPECT_EQ(form->B_Visualiza->Hint, "Vea el informe en video");
    form->Free();
}

// Scripted clicks run in order. The first throws, and its text reaches the user with a full stop
// added. The second and third each fire two nested clicks that the guard drops, so Remetentes gets
// one entry per scripted click.
TEST_F(PrintForm5, AClickWhileTheReportIsProducedIsIgnoredAndAFailureReleasesTheGuard) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_RelatorioTeste>(&owner);
    form->CliqueDuranteORelatorio = true;
    form->Falhar = true;
    TScript script;
    script.Window("F_RelatorioTeste")
        .Click("B_Visualiza")  // fails: the error reaches the user
        .Click("B_Visualiza")  // the guard was released: runs, and the clicks inside it do nothing
        .Click("B_Imprime")
        .Click("B_Sair");
    script.Message("Sem dados para o relatório.").Answer(mrOk);
    form->ShowModal();
    // The first, failing click is listed because the name is pushed before the throw. The second
    // being listed shows the failure did not leave the buttons blocked.
    EXPECT_EQ(form->Remetentes, (std::vector<String>{"B_Visualiza", "B_Visualiza", "B_Imprime"}));
    form->Free();
}

TEST_F(PrintForm5, TheSpreadsheetHasTheLabelsThenTheValuesByTheirFieldsKinds) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Print_Form5>(&owner);
    auto q = Abates();
    q->Last();  // the export starts from the first row wherever the query stands
    const std::string path = Path("abates.xlsx");
    TScript script;
    script.Message(kConcluida).Answer(mrYes);
    // The file does not exist yet, so no overwrite question comes first. Answering Yes to the
    // completion question passes the path to DocumentOpener, which is checked against Abertos
    // below.
    form->exportar_excel2(q.get(), path);

    // Written by hand from the rows above: every number (float, money,
    // integer, small integer) as a number, dates as dates, texts as texts.
    EXPECT_EQ(ReadXlsx(path), (Lines{
                                  "sheet\tRelatório",
                                  "cell\tA1\tstr\tPeso (kg)\tGeneral",
                                  "cell\tB1\tstr\tValor\tGeneral",
                                  "cell\tC1\tstr\tCódigo\tGeneral",
                                  "cell\tD1\tstr\tLOTE\tGeneral",
                                  "cell\tE1\tstr\tData do Abate\tGeneral",
                                  "cell\tF1\tstr\tDESCRICAO\tGeneral",
                                  "cell\tA2\tfloat\t2.5\tGeneral",
                                  "cell\tB2\tfloat\t1234.5\tGeneral",
                                  "cell\tC2\tint\t17\tGeneral",
                                  "cell\tD2\tint\t3\tGeneral",
                                  "cell\tE2\tdatetime\t2026-12-16 00:00:00\tdd/mm/yyyy",
                                  "cell\tF2\tstr\tAlcatra\tGeneral",
                                  "cell\tB3\tfloat\t0.1\tGeneral",
                                  "cell\tC3\tint\t18\tGeneral",
                                  "cell\tD3\tint\t4\tGeneral",
                                  "cell\tE3\tdatetime\t2026-12-17 06:30:00\tdd/mm/yyyy hh:mm:ss",
                                  "cell\tF3\tstr\tPicanha\tGeneral",
                                  "sheet\tSheet2",
                              }));
    // Only the completion question was shown, as a Yes/No with its own caption.
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].Request.Caption, ".:: Processo Concluído ::.");
    EXPECT_TRUE(script.Shown()[0].Request.Buttons == mbYesNo);
    EXPECT_EQ(Abertos, (std::vector<String>{path}));

    // A second export from the same window: still the report's sheet and
    // one empty sheet.
    script.Message(kSobrescrever).Answer(mrYes);
    // Answering No to the completion question leaves Abertos at the single path from the first
    // export.
    script.Message(kConcluida).Answer(mrNo);
    form->exportar_excel2(q.get(), path);
    const Lines segunda = ReadXlsx(path);
    // rfind at position 0 is a starts-with test. Exactly two sheet lines means the repeat export
    // replaced the file rather than adding sheets to it.
    EXPECT_EQ(std::count_if(segunda.begin(), segunda.end(), [](auto& l) { return l.rfind("sheet\t", 0) == 0; }), 2);
    EXPECT_EQ(Abertos.size(), 1u);
    form->Free();
}

// Whole-number columns of 10 to 18 digits read as large integers, and
// scaled ones as decimals: all are numbers in the sheet.
TEST_F(PrintForm5, TheSpreadsheetOfARealQuery) {
    testsupport::TestConnection conexao;
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Print_Form5>(&owner);
    // 4000000001 is above 2147483647, the largest 32-bit signed integer, so a 32-bit read of LOTE
    // would overflow; E2 expects it whole as an int. VALOR, with scale 2, comes out as a float,
    // while CAIXAS, with scale 0, comes out as an int.
    auto q = conexao.Query(
        "SELECT 2.5 PESO, CAST(17 AS INTEGER) CODIGO, TO_DATE('16/12/2026 06:30', 'DD/MM/YYYY HH24:MI') ABATE, "
        "'Alcatra' DESCRICAO, CAST(4000000001 AS NUMERIC(12,0)) LOTE, CAST(68 AS NUMERIC(10,0)) CAIXAS, "
        "CAST(1234.56 AS NUMERIC(12,2)) VALOR FROM DUAL");
    q->Open();
    const std::string path = Path("consulta.xlsx");
    TScript script;
    script.Message(kConcluida).Answer(mrNo);
    form->exportar_excel2(q.get(), path);
    EXPECT_EQ(ReadXlsx(path), (Lines{
                                  "sheet\tRelatório",
                                  "cell\tA1\tstr\tPESO\tGeneral",
                                  "cell\tB1\tstr\tCODIGO\tGeneral",
                                  "cell\tC1\tstr\tABATE\tGeneral",
                                  "cell\tD1\tstr\tDESCRICAO\tGeneral",
                                  "cell\tE1\tstr\tLOTE\tGeneral",
                                  "cell\tF1\tstr\tCAIXAS\tGeneral",
                                  "cell\tG1\tstr\tVALOR\tGeneral",
                                  "cell\tA2\tfloat\t2.5\tGeneral",
                                  "cell\tB2\tint\t17\tGeneral",
                                  "cell\tC2\tdatetime\t2026-12-16 06:30:00\tdd/mm/yyyy hh:mm:ss",
                                  "cell\tD2\tstr\tAlcatra\tGeneral",
                                  "cell\tE2\tint\t4000000001\tGeneral",
                                  "cell\tF2\tint\t68\tGeneral",
                                  "cell\tG2\tfloat\t1234.56\tGeneral",
                                  "sheet\tSheet2",
                              }));
    form->Free();
}

// Each of the three writers asks before replacing a file. Answered No, each returns leaving the
// placeholder untouched and showing no further message.
TEST_F(PrintForm5, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Print_Form5>(&owner);
    auto q = Abates();
    auto produtos = reporttest::Products(3);
    Listing relatorio(produtos.get());
    const std::string xlsx = Path("rel.xlsx");
    const std::string pdf = Path("rel.pdf");
    // Conteudo compares against this placeholder after the refused exports.
    for (const auto& p : {xlsx, pdf}) std::ofstream(p) << "a export of yesterday";

    TScript script;
    script.Message(kSobrescrever).Answer(mrNo);
    form->exportar_excel2(q.get(), xlsx);
    script.Message(kSobrescrever).Answer(mrNo);
    form->exportar_excel(q.get(), xlsx, 0);
    script.Message(kSobrescrever).Answer(mrNo);
    form->exportar_pdf(&relatorio.report, pdf);
    script.Verify();
    EXPECT_EQ(Conteudo(xlsx), "a export of yesterday");
    EXPECT_EQ(Conteudo(pdf), "a export of yesterday");
    // All three overwrite questions are warnings.
    for (const auto& shown : script.Shown()) EXPECT_EQ(shown.Request.Type, mtWarning);

    // With Yes the PDF is replaced, and pdftotext, an outside reader, must find the report's title
    // in it.
    script.Message(kSobrescrever).Answer(mrYes);
    script.Message("Relatório exportado com sucesso").Answer(mrOk);
    form->exportar_pdf(&relatorio.report, pdf);
    EXPECT_NE(Output("pdftotext '" + pdf + "' -").find("Listagem de Produtos"), std::string::npos);
    form->Free();
}

// A disk that fills while the PDF is written: the export fails, and the
// file the user agreed to replace is still the earlier one, whole, with no
// half-written file left beside it.
TEST_F(PrintForm5, APdfWhoseWriteFailsLeavesTheEarlierFileWhole) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Print_Form5>(&owner);
    // Forty products make the PDF far larger than the 512-byte limit set below, so the write fails
    // partway through.
    auto produtos = reporttest::Products(40);
    Listing relatorio(produtos.get());
    const std::string pdf = Path("rel.pdf");
    std::ofstream(pdf) << "a export of yesterday";

    TScript script;
    script.Message(kSobrescrever).Answer(mrYes);
    {
        // Writes past a few hundred bytes fail as on a full disk.
        rlimit antes{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
        // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing the
        // test process. Only the soft limit is lowered, so it can be raised back.
        auto sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit pouco = antes;
        pouco.rlim_cur = 512;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &pouco), 0);
        EXPECT_THROW(form->exportar_pdf(&relatorio.report, pdf), rtl::Exception);
        ::setrlimit(RLIMIT_FSIZE, &antes);
        // The file size limit applies to the whole test process. That is why both the limit and
        // the signal handling are put back before anything else writes a file.
        std::signal(SIGXFSZ, sinal);
    }
    script.Verify();  // no "exported" message
    EXPECT_EQ(Conteudo(pdf), "a export of yesterday");
    std::vector<std::string> arquivos;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) arquivos.push_back(e.path().filename().string());
    // Only the earlier file is in the folder: the failed export left no temporary or partial file
    // beside it.
    EXPECT_EQ(arquivos, std::vector<std::string>{"rel.pdf"});
    form->Free();
}

// With a missing folder, the message joins kErroAoGerar, the path and the cause, shown as
// information, and nothing is created. In the second half the export succeeds but the opener
// throws: a warning follows, and the written file is kept.
TEST_F(PrintForm5, AFailedExportSaysWhyAndAFailedOpenSaysNoApplication) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Print_Form5>(&owner);
    auto q = Abates();
    const std::string semPasta = Path("nao/existe/rel.xlsx");
    TScript script;
    script.Message(String(kErroAoGerar) + "\r\nNão foi possível gravar o arquivo " + semPasta + ": a pasta não existe.")
        .Answer(mrOk);
    form->exportar_excel2(q.get(), semPasta);
    script.Verify();
    EXPECT_EQ(script.Shown()[0].Request.Type, mtInformation);
    EXPECT_FALSE(std::filesystem::exists(semPasta));

    FalhaAoAbrir = true;
    script.Message(kConcluida).Answer(mrYes);
    script.Message("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                   "Verifique se algum destes softwares estão instalado!")
        .Answer(mrOk);
    form->exportar_excel2(q.get(), Path("rel.xlsx"));
    script.Verify();
    EXPECT_EQ(script.Shown().back().Request.Caption, ".:: Advertência ::.");
    EXPECT_EQ(script.Shown().back().Request.Type, mtWarning);
    EXPECT_TRUE(std::filesystem::exists(Path("rel.xlsx")));  // the file stays
    form->Free();
}

// A small disk of the test's own, mounted where the export writes: full, or
// read-only; the files it holds are there before it fills or turns
// read-only. Mounting needs the administrator's rights.
class TDiscoProprio {
public:
    // montou_ records whether the first mount worked, so the destructor unmounts whenever it did,
    // even if the read-only remount then failed. montado_ tells the test whether the disk reached
    // the state asked for. The placeholder files go in before the remount or the filling, the only
    // point at which they can still be written.
    TDiscoProprio(const std::filesystem::path& pasta, bool somenteLeitura) : pasta_(pasta) {
        std::filesystem::create_directories(pasta_);
        // A 64 KiB tmpfs. Without administrator rights mount returns -1, and the calling test
        // reports a failure and skips the case.
        montou_ = ::mount("tmpfs", pasta_.c_str(), "tmpfs", 0, "size=64k") == 0;
        montado_ = montou_;
        if (!montado_) return;
        for (const char* nome : {"rel.xlsx", "rel.pdf"}) std::ofstream(pasta_ / nome) << "a export of yesterday";
        if (somenteLeitura) {
            // The remount keeps the contents and makes them read-only; the same size option is
            // passed again.
            montado_ = ::mount(nullptr, pasta_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
            return;
        }
        // Blocks of 4096 bytes are written and flushed one at a time until a write fails, leaving
        // no room on the disk. The filler file stays, and it appears in the full-disk listing.
        std::ofstream enche(pasta_ / "enche", std::ios::binary);
        const std::string bloco(4096, 'x');
        while (enche.write(bloco.data(), bloco.size())) enche.flush();
    }
    // MNT_DETACH unmounts even while something still holds the folder open.
    ~TDiscoProprio() {
        if (montou_) ::umount2(pasta_.c_str(), MNT_DETACH);
    }
    bool Montado() const { return montado_; }

private:
    std::filesystem::path pasta_;
    bool montou_ = false;
    bool montado_ = false;
};

// A file the export cannot write: the user reads the cause found (a full
// disk, a read-only folder, a missing folder) in the system's words and no
// other; the file there before stays whole and nothing is left beside it.
TEST_F(PrintForm5, AnExportThatCannotWriteSaysTheCauseFoundAndKeepsTheEarlierFile) {
    // Each case gives a folder under dir_, which disk is mounted there, and the wording of the
    // cause the user must read.
    struct Caso {
        const char* what;
        int disco;  // 0 none (the folder is missing), 1 full, 2 read-only
        const char* pasta;
        const char* causa;
    } casos[] = {
        {"full disk", 1, "cheio", "o disco está cheio"},
        {"read-only folder", 2, "leitura", "a pasta está num disco somente para leitura"},
        {"missing folder", 0, "nao/existe", "a pasta não existe"},
    };
    auto q = Abates();
    auto produtos = reporttest::Products(40);
    Listing relatorio(produtos.get());
    // The disk is declared inside the loop, so it is unmounted at the end of each case, after the
    // file checks.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path pasta = dir_ / c.pasta;
        std::unique_ptr<TDiscoProprio> disco;
        if (c.disco != 0) {
            disco = std::make_unique<TDiscoProprio>(pasta, c.disco == 2);
            // Without a mounted disk the case is reported as failed and skipped, rather than run
            // against the plain temporary folder.
            if (!disco->Montado()) {
                ADD_FAILURE() << "a disk of the test's own cannot be mounted here";
                continue;
            }
        }
        // The base has no extension. The first save types it with .xlsx, the second without, and
        // the PDF writer adds .pdf itself.
        const std::string base = (pasta / "rel").string();
        rtl::TComponent owner;
        auto* print = CreateForm<TF_Print_Form5>(&owner);
        TScript script;
        // The dialog is driven twice: Excel, its default, to base.xlsx, then PDF to base. Each
        // save raises its own question and error, in the order queued below.
        script.Window("F_RelatorioExportar")
            .Do("the path", [&](TUser& u) { u.Find<TEdit>("caminho").SetText(base + ".xlsx"); })
            .Click("B_Localiza")
            .Do("the path", [&](TUser& u) { u.Find<TEdit>("caminho").SetText(base); })
            .Select("cxComboFormaExportar", "PDF")
            .Click("B_Localiza")
            .Click("B_Sair");
        // Overwrite questions come only where the placeholders exist. In the missing-folder case
        // there is nothing to replace.
        if (c.disco != 0) script.Message(kSobrescrever).Answer(mrYes);
        script.Message("Erro ao Gerar Arquivo!\r\nNão foi possível gravar o arquivo " + base + ".xlsx: " + c.causa + ".")
            .Answer(mrOk);
        if (c.disco != 0) script.Message(kSobrescrever).Answer(mrYes);
        // Unlike the spreadsheet error, the PDF error carries no "Erro ao Gerar Arquivo!" prefix.
        script.Message("Não foi possível gravar o arquivo " + base + ".pdf: " + c.causa + ".").Answer(mrOk);
        print->exportar_relatorio(q.get(), &relatorio.report, 0);
        script.Verify();
        print->Free();
        // The export must not create the missing folder in order to write into it.
        if (c.disco == 0) {
            EXPECT_FALSE(std::filesystem::exists(pasta));
            continue;
        }
        EXPECT_EQ(Conteudo(base + ".xlsx"), "a export of yesterday");
        EXPECT_EQ(Conteudo(base + ".pdf"), "a export of yesterday");
        std::set<std::string> arquivos;
        for (const auto& e : std::filesystem::directory_iterator(pasta)) arquivos.insert(e.path().filename().string());
        // On the full disk the filler file is still there; on the read-only one, only the two
        // placeholders.
        EXPECT_EQ(arquivos, (c.disco == 1 ? std::set<std::string>{"enche", "rel.pdf", "rel.xlsx"}
                                          : std::set<std::string>{"rel.pdf", "rel.xlsx"}));
    }
}

// This writer names its sheet Sheet1 and adds no second sheet. It writes widths only for the
// columns it widened, and it sets the cursor back to the default when done.
TEST_F(PrintForm5, TheSpreadsheetThroughTheApplicationsWayReadsTheTextsAndWidensTheColumns) {
    rtl::TComponent owner;
    auto* form = CreateForm<TF_Print_Form5>(&owner);
    auto q = Abates();
    const std::string path = Path("app.xlsx");
    TScript script;
    script.Message("Relatório exportado com sucesso").Answer(mrOk);
    form->exportar_excel(q.get(), path, 5);  // the description stays out
    EXPECT_EQ(form->Cursor, crDefault);

    // Widths: "Peso (kg)" (9) and "Data do Abate" (13) are longer than the
    // default 8.43 and give 12 and 16; "16/12/2026" (10 > 8.43) then
    // widens the date column no more than it is (16); "17/12/2026 06:30:00"
    // (19 > 16) gives 24.
    EXPECT_EQ(ReadXlsx(path), (Lines{
                                  "sheet\tSheet1",
                                  "width\tA\t12",
                                  "width\tE\t24",
                                  "cell\tA1\tstr\tPeso (kg)\tGeneral",
                                  "cell\tB1\tstr\tValor\tGeneral",
                                  "cell\tC1\tstr\tCódigo\tGeneral",
                                  "cell\tD1\tstr\tLOTE\tGeneral",
                                  "cell\tE1\tstr\tData do Abate\tGeneral",
                                  "cell\tA2\tfloat\t2.5\tGeneral",
                                  "cell\tB2\tfloat\t1234.5\tGeneral",
                                  "cell\tC2\tint\t17\tGeneral",
                                  "cell\tD2\tint\t3\tGeneral",
                                  "cell\tE2\tdatetime\t2026-12-16 00:00:00\tdd/mm/yyyy",
                                  "cell\tB3\tfloat\t0.1\tGeneral",
                                  "cell\tC3\tint\t18\tGeneral",
                                  "cell\tD3\tint\t4\tGeneral",
                                  "cell\tE3\tdatetime\t2026-12-17 06:30:00\tdd/mm/yyyy hh:mm:ss",
                              }));
    form->Free();
}

// Messages are queued in the order the clicks raise them. First comes the empty-path warning from
// the first Salvar, then the save dialog from b_arquivo. After those come the PDF's success
// message and the spreadsheet's completion question.
TEST_F(PrintForm5, TheExportDialogAsksForAPathAndWritesTheChosenFormat) {
    rtl::TComponent owner;
    auto* print = CreateForm<TF_Print_Form5>(&owner);
    auto q = Abates();
    auto produtos = reporttest::Products(3);
    Listing relatorio(produtos.get());
    TScript script;
    script.Window("F_RelatorioExportar")
        .Do("the dialog",
            [](TUser& user) {
                EXPECT_EQ(user.Form().Caption, "Exportar");
                EXPECT_EQ(user.Find<TSpeedButton>("B_Localiza").Caption, "&Salvar");
                EXPECT_FALSE(user.Find<TSpeedButton>("b_detalhe").Visible());
                EXPECT_FALSE(user.Find<TSpeedButton>("b_imprime").Visible());
                EXPECT_EQ(user.Find<TComboBox>("cxComboFormaExportar").Text(), "Excel");
            })
        .Click("B_Localiza")
        .Do("the focus on the path", [](TUser& user) { EXPECT_EQ(user.Form().ActiveControl()->Name(), "caminho"); })
        .Click("b_arquivo")
        .Select("cxComboFormaExportar", "PDF")
        .Click("B_Localiza")
        .Select("cxComboFormaExportar", "Excel")
        .Click("B_Localiza")
        .Click("B_Sair");
    script.Message("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!").Answer(mrOk);
    script.SaveFile().Answer(Path("rel"));  // the dialog adds its default extension
    script.Message("Relatório exportado com sucesso").Answer(mrOk);
    script.Message(kConcluida).Answer(mrNo);
    print->exportar_relatorio(q.get(), &relatorio.report, 0);

    // The empty-path message is information, not a warning.
    EXPECT_EQ(script.Shown()[0].Request.Type, mtInformation);
    // The PDF went to the path as the dialog left it, rel.xlsx, with .pdf added, giving
    // rel.xlsx.pdf.
    EXPECT_NE(Output("pdftotext '" + Path("rel.xlsx.pdf") + "' -").find("Listagem de Produtos"), std::string::npos);
    EXPECT_EQ(ReadXlsx(Path("rel.xlsx")).front(), "sheet\tRelatório");
    // Exactly the two exports are in the folder: the first Salvar, with no path, wrote nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
    print->Free();
}
