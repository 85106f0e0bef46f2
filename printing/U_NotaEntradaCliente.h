#pragma once
// The entry notes printed for the client that the host's entry-note window
// shows: their header query, which takes the client (and, where the note has
// no carrier of its own, the carrier) from the window's row, and the
// single-sheet forms that print such a note with the client's own
// registration data and preview switched on.

#include <memory>
#include <vector>

#include "platform/charprint/rdprint.h"
#include "platform/db/query.h"
#include "printing/U_Impressao_Nota_Entrada.h"
#include "printing/U_JanelaNotaEntrada.h"

namespace printing {

// The address a rural property lends to the client's columns.
struct TEnderecoPropriedade {
    String endereco, bairro, inscricao, cnpj, cidade, cep, uf;
};

struct TConsultaCliente {
    String programa;  // program-number comment after the first keyword
    // The note's carrier, else the one chosen on the window, and no row
    // when neither exists; otherwise the note's carrier when it has one.
    bool transportadoraDaJanela = false;
    // The property whose address stands for the client's (CNPJ_PROPRIEDADE
    // then exists too); none: the client's own.
    const TEnderecoPropriedade* propriedade = nullptr;
    // The client's document reduced to its digits, for a form that prints
    // it through the document mask; otherwise as stored.
    bool documentoSoDigitos = false;
};

// The header query of the note (one row; none without the window's client),
// its parameters bound: the note key, the window's codigo_cliente and, for
// the carrier, its sequencial_transportadora. Columns by name: the note's
// own (NOTA_ENTRADA, USO_INTERNO, CODIGO_EMPRESA, DATA_EMISSAO and
// DATA_ENTRADA as dates, OBSERVACOES_CORPO, totals, volumes, weights), the
// client's (CODIGO_CLIENTE, RAZAO_SOCIAL_CLIENTE, CGC_CLIENTE, FONE_CLIENTE, ENDERECO_CLIENTE, BAIRRO_CLIENTE, CIDADE_CLIENTE,
// and IE_CLIENTE, CEP_CLIENTE, UF_CLIENTE empty for a client abroad, "EX"),
// the carrier's (..._TRANSPORTADORA, "O Mesmo" without one), TIPO_FRETE "2",
// the nature of operation and the taxes (BASE_ICMS, VALOR_ICMS, VALOR_IPI,
// ALIQUOTA_ICMS).
std::unique_ptr<db::TQuery> CabecalhoCliente(rtl::TComponent* owner, TJanelaNotaEntrada& janela, double nota,
                                             const TConsultaCliente& consulta);

// Blanks for the width less the text's length, then the text as it is
// (unlike AlinhaDireita, its own blanks kept).
String PreencheEsquerda(const String& texto, int largura);

// The positions of a single-sheet form of a client's note.
struct TLayoutNotaCliente {
    // The statements' program number and the page set-up, as the frame
    // takes them.
    TLayoutNotaEntrada pagina;

    // Header; a width above zero prints the first so many characters.
    TPosicao marca, numero, natureza, codigoNatureza, cliente, documento, emissao, endereco, bairro, cep, entrada,
        cidade, fone, uf, ie;
    int larguraCliente = 0, larguraEndereco = 0;

    // Items, one a line from the first item line, all in the items' style;
    // more than the limit are refused. The observations follow them, one
    // stored line a line, at their column, above the totals.
    struct TColunas {
        int codigo = 0, descricao = 0, classificacao = 0, situacao = 0, unidade = 0, quantidade = 0, unitario = 0,
            total = 0, aliquota = 0;
    } itens;
    int primeiraLinhaItem = 0, limite = 0;
    unsigned estiloItens = 0;
    int colunaObservacoes = 0;

    // Totals (their first line is the observations' bound), carrier,
    // volumes and the stub's number.
    TPosicao baseIcms, valorIcms, totalProdutos, frete, zero, ipi, totalNota;
    TPosicao transportadora, tipoFrete, documentoTransportadora, enderecoTransportadora, cidadeTransportadora,
        ufTransportadora, ieTransportadora;
    TPosicao volumes, especieVolumes, pesoBruto, pesoLiquido, canhotoNumero;
};

// Prints the client's note on the form, the printer's preview switched on
// (and left so). Refusals: a note with more items than the form holds (the
// message and the silent abort). A note without a header row prints nothing
// and is not marked; any failure after the report opened abandons it.
void ImprimeNotaEntradaCliente(const TLayoutNotaCliente& layout, rtl::TComponent* owner,
                               charprint::TRDprint* printer, double nota);

}  // namespace printing
