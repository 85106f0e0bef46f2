/*
 * Lays out the Quisel form as a TLayoutNotaEntrada and prints through ImprimeNotaEntrada with two
 * hooks. Parametros is set as aposCabecalho; it reads the company's parameter row and sets
 * p.imprimeMarca from it. aposAbrir calls the printer's Setup. Both hooks receive the shared
 * TImpressao, which carries the owner, the printer and the header query they use.
 */
#include "printing/U_Impressao_Nota_Entrada_Quisel.h"

#include "printing/U_Impressao_Nota_Entrada.h"

namespace printing {

namespace {

using charprint::COMP12;

// The company's parameters say whether its notes carry the entry mark.
void Parametros(TLayoutNotaEntrada::TImpressao& p) {
    // The company code comes from p.cabecalho, so this hook needs the header row already open.
    db::TQuery* q = p.NovaConsulta({"SELECT * FROM TOREL_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"}, p.owner);
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(p.cabecalho->FieldByName("CODIGO_EMPRESA")->AsFloat());
    q->Open();
    const int tipo = q->FieldByName("IMPRIME_TIPO_NOTA")->AsInteger();
    // Only types 2 and 3 turn the mark on. Any other value, such as 1 or 4, turns it off.
    p.imprimeMarca = tipo == 2 || tipo == 3;
}

TLayoutNotaEntrada Quisel() {
    TLayoutNotaEntrada l;
    l.valorUnitario = "I.VALOR_UNITARIO";
    l.linhas = 72, l.colunas = 170, l.lpp = charprint::Seis, l.pitch = charprint::S20cpp, l.spooler = std::nullopt;

    l.marca = {8, 119};
    l.numero = {7, 150, COMP12};
    l.natureza = {14, 8}, l.codigoNatureza = {14, 52};
    l.contraparte = {17, 9}, l.documento = {17, 115}, l.emissao = {17, 150};
    l.endereco = {19, 9}, l.cep = {19, 128}, l.entrada = {19, 150};
    l.cidade = {21, 9}, l.fone = {21, 70}, l.uf = {21, 98}, l.ie = {21, 120};

    l.titulos = TTitulos::Linha;
    l.inicioTitulos = {24, 9};
    l.aposCabecalho = Parametros;
    // The set-up dialog on every print, besides the closing sequence's.
    l.aposAbrir = [](TLayoutNotaEntrada::TImpressao& p) { p.printer->Setup(); };

    l.linhaBaseItens = 27;
    l.itens = {.codigo = 6, .descricao = 18, .unidade = 99, .quantidade = 110, .unitario = 122, .total = 148,
               .aliquota = 159, .situacao = 91, .formatoAliquota = "##0.00"};
    l.colunaObservacoes = 7, l.larguraObservacoes = 80, l.linhaObservacoes = 41;
    l.juntaObservacoes = false;
    l.limite = 13;

    l.baseIcms = {45, 26}, l.valorIcms = {45, 60}, l.zero1 = {45, 90}, l.zero2 = {45, 120}, l.totalProdutos = {45, 148};
    l.frete = {47, 26}, l.zero3 = {47, 60}, l.zero4 = {47, 90}, l.ipi = {47, 120}, l.totalNota = {47, 148};
    l.transportadora = {50, 9}, l.tipoFrete = {50, 92}, l.placa = {50, 103, COMP12}, l.documentoTransportadora = {50, 138};
    l.enderecoTransportadora = {52, 9}, l.cidadeTransportadora = {52, 79}, l.ufTransportadora = {52, 122},
    l.ieTransportadora = {52, 138};
    l.volumes = {54, 20}, l.especieVolumes = {54, 34}, l.pesoBruto = {54, 130}, l.pesoLiquido = {54, 152};
    l.canhotoNumero = {68, 107, COMP12};
    return l;
}

}  // namespace

void imprime_nota_entrada_quisel(rtl::TComponent* owner, charprint::TRDprint* printer, double nota) {
    // Built once on the first call and reused for every later note.
    static const TLayoutNotaEntrada layout = Quisel();
    ImprimeNotaEntrada(layout, owner, printer, nota);
}

}  // namespace printing
