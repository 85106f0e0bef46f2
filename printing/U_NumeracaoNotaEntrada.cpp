#include "printing/U_NumeracaoNotaEntrada.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dialogs.h"
#include "printing/U_Impressao_Nota_Entrada.h"

namespace printing {

namespace {

String TextoNumero(double numero) { return rtl::FormatFloat("0", numero); }

std::unique_ptr<db::TQuery> Consulta(rtl::TComponent* dono, const db::TDatabase& base,
                                     std::initializer_list<String> linhas) {
    auto q = std::make_unique<db::TQuery>(dono);
    q->DatabaseName = base.DatabaseName();
    for (const String& l : linhas) q->SQL.Add(l);
    return q;
}

}  // namespace

String TextoNumeroNota(double numero) {
    const String texto = TextoNumero(numero);
    const int n = rtl::Length(texto);
    return n > 6 ? rtl::Copy(texto, n - 5, 6) : texto;
}

double NumeraNotaEntrada(TJanelaNotaEntrada& janela, rtl::TComponent* owner, const TNumeracaoNota& n) {
    db::TDataSet& registro = janela.NotaEntrada();
    db::TDatabase* banco = registro.Database();
    if (!banco)
        throw rtl::Exception(
            "A janela da nota de entrada não informou o banco de dados da nota: a nota não foi numerada.");
    db::TDatabase& base = *banco;
    double numero = 0;
    bool semSequencia = false, excluida = false;
    // The number is committed before anything prints, also inside a
    // transaction of the host's, which is committed with it: a number that
    // could still roll back would come out on two papers.
    base.RunCommitted([&] {
        Consulta(nullptr, base, {"Begin ", "lock table torel_mat.nota_saida_sequencia in exclusive mode; ", "End; "})
            ->ExecSQL();

        // Under the lock: a print that waited for it finds the note as the
        // one before it left it, and holds it so no station deletes it
        // before the number is stored in it.
        auto nota = NotaTravada(base.DatabaseName(), n.programa, "uso_interno, nota_entrada", n.nota);
        if (nota->IsEmpty()) {
            excluida = true;
            return false;
        }
        if (nota->FieldByName("uso_interno")->AsString() == "I") {
            numero = nota->FieldByName("nota_entrada")->AsFloat();
            return false;
        }

        auto proxima = Consulta(nullptr, base,
                                {Comando("Select", n.programa) + " Max(sequencia_nota) + 1 proxima_nota ",
                                 "  from torel_mat.nota_saida_sequencia ", " where codigo_empresa = :empresa "});
        proxima->ParamByName("empresa")->SetAsFloat(n.empresa);
        proxima->Open();
        if (proxima->FieldByName("proxima_nota")->IsNull()) {
            semSequencia = true;
            return false;
        }
        numero = proxima->FieldByName("proxima_nota")->AsFloat();
        const String texto = TextoNumero(numero);
        if (rtl::Length(texto) > 6 && rtl::Copy(texto, rtl::Length(texto) - 5, 6) == "000000") numero += 1;

        std::vector<String> bloco = {
            "Begin ",
            "  update " + (n.programa.empty() ? String() : n.programa + " ") + "torel_mat.nota_saida_sequencia ",
            "     set sequencia_nota = :nota ",
            "   where codigo_empresa = :empresa; ",
            "  update torel_mat.nota_entrada ",
            String("     set uso_interno = 'I', nota_entrada = :nota") +
                (n.propriedade != 0 ? ", id_propriedade_rural = :propriedade " : " "),
            "   where sequencial_nota_entrada = :sequencial_nota_entrada; ",
            // The movements this note's items made; other notes' movements of
            // the same materials keep their own documents.
            "  update torel_mat.conta_corrente_estoque ",
            "     set documento = :documento ",
            "   where sequencial_item_entrada in (select i.sequencial_item_entrada ",
            "                                       from torel_mat.item_entrada i ",
            "                                      where i.sequencial_nota_entrada = :sequencial_nota_entrada); ",
            "End; ",
        };
        auto grava = Consulta(owner, base, {});
        for (const String& l : bloco) grava->SQL.Add(l);
        grava->ParamByName("nota")->SetAsFloat(numero);
        grava->ParamByName("documento")->SetAsFloat(numero);
        grava->ParamByName("empresa")->SetAsFloat(n.empresa);
        grava->ParamByName("sequencial_nota_entrada")->SetAsFloat(n.nota);
        if (n.propriedade != 0) grava->ParamByName("propriedade")->SetAsFloat(n.propriedade);
        grava->ExecSQL();
        return true;
    });
    if (excluida) NotaExcluida();
    if (semSequencia) {
        ui::MessageDlg("A empresa " + TextoNumero(n.empresa) +
                           " não tem sequência de notas de saída: a nota não foi numerada nem impressa.",
                       ui::mtWarning, {ui::mbOK}, 0);
        rtl::Abort();
    }
    // The window's row shows what is stored now; whatever else the user
    // changed on it stays pending for the host to save.
    if (db::TField* campo = registro.FindField("nota_entrada")) registro.RefreshField(*campo, rtl::Variant(numero));
    if (db::TField* campo = registro.FindField("uso_interno")) registro.RefreshField(*campo, rtl::Variant("I"));
    return numero;
}

}  // namespace printing
