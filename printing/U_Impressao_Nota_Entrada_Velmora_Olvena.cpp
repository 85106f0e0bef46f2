/*
 * Lays out the Olvena form as a TLayoutNotaEntrada and prints through ImprimeNotaEntrada. It adds
 * five payable slots on fixed lines, a stub number and a blocosMembro hook. The hook,
 * ItensCanhoto, reprints the items on the stub. It reads the shared item query p.itens and
 * advances p.linha as it goes.
 */
#include "printing/U_Impressao_Nota_Entrada_Velmora_Olvena.h"

#include "printing/U_Impressao_Nota_Entrada.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

// The stub repeats the items: code, description, quantity and values.
void ItensCanhoto(TLayoutNotaEntrada::TImpressao& p) {
    // The loop restarts from First, so it covers every item whatever row the query was on, and it
    // ends with the query at Eof.
    db::TQuery& itens = *p.itens;
    p.linha = 71;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        ++p.linha;
        p.Imp({p.linha, 9}, itens.FieldByName("CODIGO_MATERIAL")->AsString());
        // The description is cut to its first 40 characters; Copy counts from 1.
        p.Imp({p.linha, 17}, rtl::Copy(itens.FieldByName("DESCRICAO")->AsString(), 1, 40));
        // Zero or negative amounts leave their column blank. For example, an item with quantity 0
        // prints its code and description, but nothing at column 101.
        if (double v = itens.FieldByName("QUANTIDADE_UND")->AsFloat(); v > 0) p.Imp({p.linha, 101}, FormataQuantidade(v));
        if (double v = itens.FieldByName("VALOR_UNITARIO")->AsFloat(); v > 0) p.Imp({p.linha, 108}, FormataMoeda(v));
        if (double v = itens.FieldByName("VALOR_TOTAL")->AsFloat(); v > 0) p.Imp({p.linha, 122}, FormataMoeda(v));
    }
}

TLayoutNotaEntrada Olvena() {
    TLayoutNotaEntrada l;
    l.programa = l.programaItens = "/*PRG#7783*/";
    l.juncaoCliente = true;
    l.horaEntrada = true;
    l.linhas = 96, l.colunas = 150, l.lpp = charprint::Oito, l.pitch = charprint::S20cpp, l.spooler = true;

    l.marca = {3, 100};
    l.numero = {3, 120, EXPANDIDO};
    l.natureza = {8, 5}, l.codigoNatureza = {8, 48};
    l.contraparte = {11, 5}, l.documento = {11, 92}, l.emissao = {11, 123};
    l.endereco = {13, 5}, l.cep = {13, 104}, l.entrada = {13, 123};
    l.cidade = {15, 5}, l.fone = {15, 61}, l.uf = {15, 83}, l.ie = {15, 92}, l.hora = {15, 123};

    l.slots = {{17, 0, 12, 38, 57}, {17, 0, 79, 104, 123}, {18, 0, 12, 38, 57}, {18, 0, 79, 104, 123},
               {19, 0, 79, 104, 123}};

    l.linhaBaseItens = 21;
    l.itens = {.codigo = 9, .descricao = 16, .unidade = 82, .quantidade = 91, .unitario = 104, .total = 122, .aliquota = 134};
    l.colunaObservacoes = 16, l.larguraObservacoes = 122;
    l.limite = 20;

    l.baseIcms = {43, 21}, l.valorIcms = {43, 46}, l.zero1 = {43, 75}, l.zero2 = {43, 101}, l.totalProdutos = {43, 126};
    l.frete = {45, 21}, l.zero3 = {45, 46}, l.zero4 = {45, 75}, l.ipi = {45, 101}, l.totalNota = {45, 126};
    l.transportadora = {48, 5}, l.tipoFrete = {48, 89}, l.placa = {48, 92, COMP12}, l.documentoTransportadora = {48, 120};
    l.enderecoTransportadora = {50, 5}, l.cidadeTransportadora = {50, 74}, l.ufTransportadora = {50, 102},
    l.ieTransportadora = {50, 120};
    l.volumes = {52, 11}, l.especieVolumes = {52, 32}, l.pesoBruto = {52, 100}, l.pesoLiquido = {52, 120};
    l.canhotoNumero = {66, 118, EXPANDIDO};
    l.blocosMembro = ItensCanhoto;
    return l;
}

}  // namespace

void imprime_nota_entrada_velmora_olvena(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    static const TLayoutNotaEntrada layout = Olvena();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
