/*
 * Builds a Ferim layout once and prints the entry note with it through ImprimeNotaEntrada, after
 * first handing the call to DespachaEmpresa.
 */
#include "printing/U_ImpressaoNotaEntradaFerim.h"

#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_Impressao_Nota_Entrada_Dovrel.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

// Unlike Calvessa's, the heading and the items carry different tags. The sheet has 100 lines at
// the Oito spacing. The first numbers of every position stay within 100 and the second within 160.
TLayoutNotaEntrada Ferim() {
    TLayoutNotaEntrada l;
    l.programa = "/*PRG#7873*/";
    l.programaItens = "/*PRG#7783*/";
    l.linhas = 100, l.colunas = 160, l.lpp = charprint::Oito, l.pitch = charprint::S20cpp, l.spooler = true;

    l.numero = {1, 127, EXPANDIDO};
    l.natureza = {11, 12}, l.codigoNatureza = {11, 59};
    l.contraparte = {15, 12}, l.documento = {15, 114}, l.emissao = {15, 149};
    l.endereco = {17, 12}, l.bairro = {17, 89}, l.cep = {17, 121}, l.entrada = {17, 149};
    l.cidade = {20, 12}, l.fone = {20, 66}, l.uf = {20, 98}, l.ie = {20, 106};

    // With Nenhum there are no titles, so inicioTitulos is left at its default. marca is also left
    // at its default.
    l.titulos = TTitulos::Nenhum;

    l.linhaBaseItens = 25;
    l.itens = {.codigo = 11, .descricao = 21, .unidade = 99, .quantidade = 109, .unitario = 124, .total = 145, .aliquota = 157};
    // Only this layout sets passoObservacoes.
    l.colunaObservacoes = 22, l.larguraObservacoes = 133, l.passoObservacoes = 2;
    l.limite = 20;

    l.baseIcms = {58, 23}, l.valorIcms = {58, 52}, l.zero1 = {58, 83}, l.zero2 = {58, 111}, l.totalProdutos = {58, 141};
    l.frete = {61, 23}, l.zero3 = {61, 52}, l.zero4 = {61, 83}, l.ipi = {61, 111}, l.totalNota = {61, 141};
    l.transportadora = {65, 12}, l.tipoFrete = {65, 102}, l.placa = {65, 107, COMP12}, l.documentoTransportadora = {65, 133};
    l.enderecoTransportadora = {67, 12}, l.cidadeTransportadora = {67, 87}, l.ufTransportadora = {67, 128},
    l.ieTransportadora = {67, 133};
    l.volumes = {70, 15}, l.especieVolumes = {70, 28}, l.pesoBruto = {70, 120}, l.pesoLiquido = {70, 145};
    return l;
}

}  // namespace

void ImprimeNotaEntradaFerim(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // DespachaEmpresa gets the pair of 3 and the Dovrel routine. Whenever it returns, the Ferim
    // layout is printed.
    DespachaEmpresa(owner, printer, nota, {{3, imprime_nota_entrada_dovrel}});
    static const TLayoutNotaEntrada layout = Ferim();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
