#include "printing/U_Impressao_Nota_Entrada_Velmora_Umbrosa.h"

#include "printing/U_Impressao_Nota_Entrada.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

TLayoutNotaEntrada Umbrosa() {
    TLayoutNotaEntrada l;
    l.programa = l.programaItens = l.programaTitulos = "/*PRG#7921*/";
    l.juncaoCliente = true;
    l.horaEntrada = true;
    l.linhas = 96, l.colunas = 150, l.lpp = charprint::Oito, l.pitch = charprint::S20cpp, l.spooler = true;

    l.marca = {2, 85};
    l.numero = {2, 120, EXPANDIDO};
    l.natureza = {7, 5}, l.codigoNatureza = {7, 47};
    l.contraparte = {10, 5}, l.documento = {11, 88}, l.emissao = {11, 123};
    l.endereco = {12, 5}, l.bairro = {13, 81}, l.cep = {13, 104}, l.entrada = {13, 123};
    l.cidade = {14, 5}, l.fone = {15, 61}, l.uf = {15, 81}, l.ie = {15, 92}, l.hora = {15, 123};

    l.slots = {{17, 0, 12, 38, 57}, {17, 0, 79, 104, 123}, {18, 0, 12, 38, 57}, {18, 0, 79, 104, 123}};

    l.linhaBaseItens = 20;
    l.itens = {.codigo = 6, .descricao = 16, .unidade = 87, .quantidade = 72, .unitario = 100, .total = 118, .aliquota = 133};
    l.colunaObservacoes = 16, l.larguraObservacoes = 122;
    // Items start on line 21 and the totals on line 39: 18 lines fit.
    l.limite = 18;

    l.baseIcms = {39, 21}, l.valorIcms = {39, 46}, l.zero1 = {39, 75}, l.zero2 = {39, 101}, l.totalProdutos = {39, 126};
    l.frete = {41, 21}, l.zero3 = {41, 46}, l.zero4 = {41, 75}, l.ipi = {41, 101}, l.totalNota = {41, 126};
    l.transportadora = {44, 5}, l.tipoFrete = {45, 89}, l.placa = {45, 92, COMP12}, l.documentoTransportadora = {45, 118};
    l.enderecoTransportadora = {46, 5}, l.cidadeTransportadora = {47, 74}, l.ufTransportadora = {47, 102},
    l.ieTransportadora = {47, 120};
    l.volumes = {48, 11}, l.especieVolumes = {48, 32}, l.pesoBruto = {49, 100}, l.pesoLiquido = {49, 120};
    l.canhotoNumero = {64, 118, EXPANDIDO};
    return l;
}

}  // namespace

void imprime_nota_entrada_velmora_umbrosa(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // Built once on the first call and reused for every later note.
    static const TLayoutNotaEntrada layout = Umbrosa();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
