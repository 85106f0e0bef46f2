#include "printing/U_Impressao_Nota_Entrada_Velmora_Quenlar.h"

#include "printing/U_Impressao_Nota_Entrada_Continua.h"

namespace printing {

namespace {

using charprint::COMP12;
using charprint::EXPANDIDO;

TFormaContinua Quenlar() {
    TFormaContinua f = NovaFormaContinua();
    f.itensPorPagina = 25, f.linhaInicial = 25;
    TLayoutNotaEntrada& l = f.layout;
    // This overrides whatever spooler value NovaFormaContinua gives.
    l.spooler = false;

    l.marca = {2, 122};
    l.numero = {3, 147, EXPANDIDO};
    f.numeroRodape = {83, 147, EXPANDIDO};
    l.natureza = {9, 3}, l.codigoNatureza = {9, 55};
    l.contraparte = {12, 3}, l.documento = {12, 108}, l.emissao = {12, 150};
    l.endereco = {14, 3}, l.cep = {14, 119}, l.entrada = {14, 150};
    l.cidade = {16, 3}, l.fone = {16, 64}, l.uf = {16, 93}, l.ie = {16, 103}, l.hora = {16, 150};

    l.itens = {.codigo = 2, .descricao = 14, .unidade = 89, .quantidade = 61, .unitario = 120, .total = 140,
               .aliquota = 153};
    l.colunaObservacoes = 11;

    l.baseIcms = {52, 19}, l.valorIcms = {52, 50}, l.zero1 = {52, 85}, l.zero2 = {52, 115}, l.totalProdutos = {52, 145};
    l.frete = {54, 19}, l.zero3 = {54, 50}, l.zero4 = {54, 85}, l.ipi = {54, 115}, l.totalNota = {54, 145};
    l.transportadora = {58, 3}, l.tipoFrete = {58, 99}, l.placa = {58, 107, COMP12}, l.documentoTransportadora = {58, 133};
    l.enderecoTransportadora = {60, 2}, l.cidadeTransportadora = {60, 100}, l.ufTransportadora = {60, 132},
    l.ieTransportadora = {60, 138};
    l.volumes = {62, 11}, l.especieVolumes = {62, 23}, l.pesoBruto = {62, 125}, l.pesoLiquido = {62, 149};
    f.ultimaPagina = [](TLayoutNotaEntrada::TImpressao& p) {
        p.printer->Imp(69, 108, FormataNumeroNota(p.cabecalho->FieldByName("NOTA_ENTRADA")->AsFloat()));
    };

    f.mascaras = {{52, 19}, {52, 50}, {52, 85}, {52, 115}, {52, 145}, {54, 19}, {54, 50},   {54, 85},
                  {54, 115}, {54, 145}, {58, 2}, {58, 99, "*"}, {58, 107}, {58, 133}, {60, 2}, {60, 96},
                  {60, 126, "**"}, {60, 133}, {62, 5}, {62, 23}, {62, 125}, {62, 149}};
    return f;
}

}  // namespace

void imprime_nota_entrada_velmora_quenlar(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    static const TFormaContinua forma = Quenlar();
    ImprimeNotaContinua(forma, owner, printer, nota);
}

}  // namespace printing
