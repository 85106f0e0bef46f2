#include "framework/U_Erro.h"

#include <exception>
#include <memory>

#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"

namespace framework {

using namespace ui;

TF_Erro* F_Erro = nullptr;

const char* const kConexaoPerdida =
    "A conexão com o banco de dados foi perdida. A última alteração não foi gravada: o que foi digitado continua na "
    "tela e pode ser gravado de novo quando a conexão for refeita.";
const char* const kConexaoPerdidaSemDigitacao =
    "A conexão com o banco de dados foi perdida. Ela está sendo refeita; a última ação não foi feita e, como nada "
    "havia sido digitado, nada se perdeu: basta repeti-la.";

namespace {

void Posiciona(TControl* controle, int left, int top, int width, int height) {
    controle->Left = left;
    controle->Top = top;
    controle->Width = width;
    controle->Height = height;
}

const char* const kRecusaDoBanco =
    "O banco de dados recusou a operação. Tente novamente; se o erro continuar, copie as informações técnicas (botão "
    "direito sobre esta mensagem) e envie ao suporte.";
const char* const kSemConexao = "A conexão com o banco de dados foi perdida. Entre novamente no sistema.";

String Mensagem(const std::exception& e) {
    const auto* propria = dynamic_cast<const rtl::Exception*>(&e);
    return propria ? propria->Message : String(e.what());
}

// What the routine reads: a refusal of the server carries its code, as
// Oracle's texts carry theirs.
String TextoBruto(const std::exception& e) {
    const auto* banco = dynamic_cast<const db::EDBEngineError*>(&e);
    if (banco && !banco->ErrorCode.empty()) return "SQLSTATE " + banco->ErrorCode + ": " + banco->Message;
    return Mensagem(e);
}

String TextoDoErro(const std::exception& e, rtl::TComponent* dono) {
    const auto* banco = dynamic_cast<const db::EDBEngineError*>(&e);
    if (banco && banco->Kind == db::ekConnectionLost) return kSemConexao;
    try {
        std::unique_ptr<db::TQuery> query(new db::TQuery(dono));
        query->DatabaseName = "Data_Base";
        query->SQL.Add("select torel.pkg_erro.mensagem_erro(:1) mensagem from dual");
        query->ParamByName("1")->SetAsString(TextoBruto(e));
        query->Open();
        return query->FieldByName("mensagem")->AsString();
    } catch (const rtl::Exception&) {
        // Without its text (no connection, no package) the error must not
        // be lost: a text of the system's own is read as it is, a refusal of
        // the server still in the system's words.
        return banco ? String(kRecusaDoBanco) : Mensagem(e);
    }
}

void ExecutaBloco(const String& bloco) {
    std::unique_ptr<db::TQuery> query(new db::TQuery(nullptr));
    query->DatabaseName = "Data_Base";
    query->SQL.Add(bloco);
    query->ExecSQL();
}

}  // namespace

TF_Erro::TF_Erro(rtl::TComponent* owner) : TForm(owner) {
    SetName("F_Erro");
    Caption = "Mensagem";
    BorderStyle = bsNone;
    Position = poScreenCenter;
    Color = clWhite;
    Width = 420;
    Height = 200;

    Image1 = NewControl<TImage>(this, this, "Image1");
    Image1->Align = alClient;
    Image1->Stretch = true;
    Image2 = NewControl<TImage>(this, this, "Image2");
    Posiciona(Image2, 12, 12, 48, 48);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Copiarinformaestcnicas1 = new TMenuItem(this);
    Copiarinformaestcnicas1->SetName("Copiarinformaestcnicas1");
    Copiarinformaestcnicas1->Caption = "Copiar informações técnicas";
    Copiarinformaestcnicas1->OnClick = [this](rtl::TComponent* sender) { Copiarinformaestcnicas1Click(sender); };
    PopupMenu1->Items()->Add(Copiarinformaestcnicas1);
    Fechar1 = new TMenuItem(this);
    Fechar1->SetName("Fechar1");
    Fechar1->Caption = "Fechar";
    Fechar1->ShortCut = ShortCut(VK_RETURN, {});
    Fechar1->OnClick = [this](rtl::TComponent* sender) { SpeedButton1Click(sender); };
    PopupMenu1->Items()->Add(Fechar1);

    Memo1 = NewControl<TMemo>(this, this, "Memo1");
    Posiciona(Memo1, 72, 12, 336, 136);
    Memo1->ReadOnly = true;
    Memo1->Color = clWhite;
    Memo1->SetPopupMenu(PopupMenu1);

    SpeedButton1 = NewControl<TSpeedButton>(this, this, "SpeedButton1");
    SpeedButton1->Caption = "&OK";
    SpeedButton1->Flat = true;
    Posiciona(SpeedButton1, 170, 160, 80, 28);
    SpeedButton1->OnClick = [this](rtl::TComponent* sender) { SpeedButton1Click(sender); };
}

void TF_Erro::Translate(rtl::TComponent*, const rtl::Exception& e) {
    // A failed accounting run must still say that something failed when
    // there is nothing recorded to list, or when recording or listing the
    // inconsistencies fails: it falls back to the ordinary window, and the
    // exception ends here as any other.
    if (rtl::Pos("CTB_ONLINE", e.Message) > 0) {
        try {
            if (MostraInconsistencias()) return;
        } catch (const rtl::Exception&) {
            // The original error is the one the user must read.
        }
    }
    if (ConexaoPerdida(e)) {
        // Nothing can be asked of the database now, and its words mean
        // nothing to the user: what happened, and that the work is kept.
        sMensagemTecnica = e.Message;
        db::TDatabase* compartilhada = db::TDatabase::FindDatabase("Data_Base");
        const bool digitado = compartilhada && compartilhada->HoldsUnsavedChanges();
        Memo1->SetText(digitado ? kConexaoPerdida : kConexaoPerdidaSemDigitacao);
        ShowModal();
        return;
    }
    MostraMensagem(e);
}

bool TF_Erro::ConexaoPerdida(const rtl::Exception& e) {
    if (const auto* banco = dynamic_cast<const db::EDBEngineError*>(&e); banco && banco->Kind == db::ekConnectionLost)
        return true;
    // A failure that reached here in other words (a publication's, say)
    // while the shared connection went away.
    db::TDatabase* compartilhada = db::TDatabase::FindDatabase("Data_Base");
    return compartilhada && compartilhada->Handle() && !compartilhada->Handle()->Connection().Alive();
}

void TF_Erro::MostraMensagem(const rtl::Exception& e) {
    sMensagemTecnica = e.Message;
    Memo1->SetText(TextoDoErro(e, this));
    ShowModal();
}

String TextoDoErro(const std::exception& e) { return TextoDoErro(e, nullptr); }

// True when the recorded inconsistencies were listed.
bool TF_Erro::MostraInconsistencias() {
    bool listou = false;
    std::exception_ptr falha;
    try {
        ExecutaBloco("BEGIN  TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
        F_ProcessarContabilizacaoInconsistencia = CreateForm<TF_ProcessarContabilizacaoInconsistencia>(Application);
        db::TQuery* query = F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia;
        query->Close();
        query->Open();
        if (!query->IsEmpty()) {
            F_ProcessarContabilizacaoInconsistencia->ShowModal();
            listou = true;
        }
    } catch (...) {
        falha = std::current_exception();
    }
    // The recorded rows go whatever happened to their recording or listing,
    // so that the next failure lists only its own.
    TF_ProcessarContabilizacaoInconsistencia* janela = F_ProcessarContabilizacaoInconsistencia;
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    if (janela) janela->Free();
    ExecutaBloco(
        "BEGIN  TOREL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "TOREL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    if (falha) std::rethrow_exception(falha);
    return listou;
}

void TF_Erro::SpeedButton1Click(rtl::TComponent*) { ModalResult = mrOk; }

void TF_Erro::Copiarinformaestcnicas1Click(rtl::TComponent*) {
    rtl::TStringList texto;
    texto.Add("****** Mensagem Exibida ******");
    texto.Add(Memo1->Lines.Text());
    texto.Add("");
    texto.Add("****** Mensagem Técnica ******");
    texto.Add(sMensagemTecnica);
    Clipboard()->SetAsText(texto.Text());
}

}  // namespace framework
