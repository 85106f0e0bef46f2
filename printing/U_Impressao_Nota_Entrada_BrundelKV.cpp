#include "printing/U_Impressao_Nota_Entrada_BrundelKV.h"

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "printing/U_Impressao_Nota_Entrada.h"

namespace printing {

namespace {

using charprint::COMP12;

// A note not yet numbered takes the company's next number, in a short step
// of its own before the set-up dialog: under the lock of the company's
// parameter row the note is read again and, when no print numbered it yet,
// the number is stored with it and marked 'N' (numbered, not yet printed),
// and the step commits, also inside a transaction of the host's (committed
// with it), so no number goes on paper that could still roll back. Prints of one note at once so give it one number
// and wait for each other only for that step, never through a dialog or a
// preview; a note whose paper did not come out keeps its number for the
// next print. The printed mark then sets 'I'.
void Numeracao(TLayoutNotaEntrada::TImpressao& p) {
    const double empresa = p.cabecalho->FieldByName("CODIGO_EMPRESA")->AsFloat();
    bool excluida = false;
    p.cabecalho->Database()->RunCommitted([&] {
        db::TQuery* trava = p.NovaConsulta({"SELECT /*PRG #7591*/ CODIGO_EMPRESA", "  FROM TOREL_VEN.PARAMETROS",
                                            " WHERE CODIGO_EMPRESA = :empresa", "   FOR UPDATE"},
                                           p.owner);
        trava->ParamByName("empresa")->SetAsFloat(empresa);
        trava->Open();

        // Held to the step's end, so no station deletes it before its
        // number is stored.
        auto nota = NotaTravada(p.cabecalho->DatabaseName, "/*PRG #7591*/", "USO_INTERNO, NOTA_ENTRADA", p.nota);
        excluida = nota->IsEmpty();
        if (excluida) return false;
        p.numero = nota->FieldByName("NOTA_ENTRADA")->AsFloat();
        const String usoInterno = nota->FieldByName("USO_INTERNO")->AsString();
        if (usoInterno == "I" || usoInterno == "N") return false;

        db::TQuery* numeracao = p.NovaConsulta(
            {"SELECT /*PRG #7591*/ CASE WHEN P.CONTROLA_NUMERACAO_NOTA = 1 THEN NVL(B.NOTA_ENTRADA, 0)",
             "                      ELSE NVL(A.NOTA_ENTRADA, 0) END + 1 NOTA_ENTRADA,",
             "       CASE WHEN P.CONTROLA_NUMERACAO_NOTA = 1 THEN NVL(B.DATA_EMISSAO, TRUNC(SYSDATE))",
             "            ELSE NVL(A.DATA_EMISSAO, TRUNC(SYSDATE)) END ULTIMA_DATA_FATURAMENTO",
             "  FROM TOREL_VEN.PARAMETROS P",
             "  CROSS JOIN (SELECT MAX(N.NOTA_ENTRADA) NOTA_ENTRADA, MAX(N.DATA_EMISSAO) DATA_EMISSAO",
             "                FROM TOREL_MAT.NOTA_ENTRADA N",
             "               WHERE N.CODIGO_EMPRESA = :empresa",
             "                 AND N.ESPECIE = 'NF'",
             "                 AND NVL(N.ORIGEM, ' ') <> 'D') A",
             "  CROSS JOIN (SELECT MAX(N.NOTA_ENTRADA) NOTA_ENTRADA, MAX(N.DATA_EMISSAO) DATA_EMISSAO",
             "                FROM TOREL_MAT.NOTA_ENTRADA N",
             "                JOIN TOREL_VEN.PARAMETROS Q",
             "                  ON Q.CODIGO_EMPRESA = N.CODIGO_EMPRESA AND Q.ESPECIE = N.ESPECIE AND Q.SERIE = N.SERIE",
             "               WHERE N.CODIGO_EMPRESA = :empresa",
             "                 AND NVL(N.ORIGEM, ' ') <> 'D') B",
             " WHERE P.CODIGO_EMPRESA = :empresa"},
            p.owner);
        numeracao->ParamByName("empresa")->SetAsFloat(empresa);
        numeracao->Open();
        // A company without numbering parameters keeps the note's own number.
        if (numeracao->IsEmpty()) return false;
        p.numero = numeracao->FieldByName("nota_entrada")->AsFloat();

        db::TQuery* grava = p.NovaConsulta({"UPDATE /*PRG #7591*/ TOREL_MAT.NOTA_ENTRADA",
                                            "   SET NOTA_ENTRADA = :NOTA_ENTRADA, USO_INTERNO = 'N'",
                                            " WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"},
                                           nullptr);
        grava->ParamByName("NOTA_ENTRADA")->SetAsFloat(p.numero);
        grava->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(p.nota);
        grava->ExecSQL();
        return true;
    });
    if (excluida) NotaExcluida();
}

TLayoutNotaEntrada BrundelKV() {
    TLayoutNotaEntrada l;
    l.programa = l.programaItens = "/*PRG #7591*/";
    // The form's texts reach column 157.
    l.linhas = 66, l.colunas = 160, l.lpp = charprint::Seis, l.pitch = charprint::S20cpp, l.spooler = false;

    l.marca = {4, 124};
    l.numero = {4, 144, COMP12};
    l.natureza = {9, 2}, l.codigoNatureza = {9, 49};
    l.contraparte = {12, 2}, l.documento = {12, 104}, l.emissao = {12, 148};
    l.endereco = {14, 4}, l.cep = {14, 124}, l.entrada = {14, 148};
    l.cidade = {16, 4}, l.fone = {16, 66}, l.uf = {16, 95}, l.ie = {16, 106};

    l.titulos = TTitulos::Nenhum;
    l.numeracao = Numeracao;

    l.linhaBaseItens = 18;
    l.itens = {.codigo = 2, .descricao = 12, .unidade = 81, .quantidade = 87, .unitario = 100, .total = 120, .aliquota = 136};
    l.colunaObservacoes = 7, l.larguraObservacoes = 80, l.linhaObservacoes = 33;
    l.limite = 13;

    l.baseIcms = {39, 12}, l.valorIcms = {39, 44}, l.zero1 = {39, 80}, l.zero2 = {39, 110}, l.totalProdutos = {39, 138};
    l.frete = {41, 12}, l.zero3 = {41, 44}, l.zero4 = {41, 80}, l.ipi = {41, 110}, l.totalNota = {41, 138};
    l.transportadora = {44, 2}, l.tipoFrete = {44, 99}, l.placa = {44, 102, COMP12}, l.documentoTransportadora = {44, 128};
    l.transportadoraSemAcentos = true;
    l.enderecoTransportadora = {46, 2}, l.cidadeTransportadora = {46, 82}, l.ufTransportadora = {46, 120},
    l.ieTransportadora = {46, 128};
    l.volumes = {48, 12}, l.especieVolumes = {48, 20}, l.pesoBruto = {48, 116}, l.pesoLiquido = {48, 142};
    l.canhotoNumero = {62, 144, COMP12};
    return l;
}

}  // namespace

void imprime_nota_entrada_brundelKV(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    static const TLayoutNotaEntrada layout = BrundelKV();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
