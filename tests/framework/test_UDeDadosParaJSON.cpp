// The boleto field maps as the library holds them once it is loaded: each
// map's entries in their order, with key, dataset column, JSON field and
// JSON type.

#include <gtest/gtest.h>

#include "framework/UDeDadosParaJSON.h"

using namespace framework;

namespace {

// "key|column|field|type" for every entry of a map, in its order.
std::vector<std::string> Entradas(const TMapaDadosParaJSON* mapa) {
    // Type names indexed by TipoDoCampoJSON, so this array's order must match that enumeration's
    // order for the expected strings to line up.
    static const char* const tipos[] = {"string", "numeric", "integer", "boolean", "date", "datetime", "money"};
    std::vector<std::string> linhas;
    // Strings(i) is the key and Objects(i) the entry at the same position; walking by index keeps
    // the map's own order in the result.
    for (int i = 0; i < mapa->Count(); ++i) {
        const TDeDadosParaJSON* e = mapa->Objects(i);
        linhas.push_back(mapa->Strings(i) + "|" + e->NomeColunaDataSet + "|" + e->NomeColunaAPI + "|" +
                         tipos[e->TipoDoCampoJSON]);
    }
    return linhas;
}

// A mapped field: keyed by its column; "" for an entry without one.
std::string Mapeado(const std::string& coluna, const std::string& campo, const char* tipo = "string") {
    // Mapeado("VALOR", "TituloValor", "money") gives "VALOR|VALOR|TituloValor|money"; with an
    // empty column it gives "||TituloCodDesconto|string", key and column both empty.
    return coluna + "|" + coluna + "|" + campo + "|" + tipo;
}

// A field still to be mapped: keyed by its JSON name, the entry empty.
std::string Pendente(const std::string& campo, const char* tipo = "string") { return campo + "|||" + tipo; }

}  // namespace

// The expected list follows map order: 28 listed entries, six unmapped discount and interest
// fields, five fine and protest entries, then nineteen unmapped fields, 58 in all.
TEST(MapaBoleto, TheTitleMapTranslatesFiftyEightColumnsInOrder) {
    std::vector<std::string> esperado = {
        Mapeado("LOCAL_PAGAMENTO", "TituloLocalPagamento"),
        Mapeado("CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"),
        Mapeado("DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"),
        Mapeado("ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"),
        Mapeado("CODIGO_BANCO", "CedenteContaCodigoBanco"),
        Mapeado("CNPJ_CLIENTE", "SacadoCPFCNPJ"),
        Mapeado("EMAIL_FINANCEIRO", "SacadoEmail"),
        Mapeado("ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"),
        Mapeado("BAIRRO", "SacadoEnderecoBairro"),
        Mapeado("CEP", "SacadoEnderecoCep"),
        Mapeado("CIDADE", "SacadoEnderecoCidade"),
        Mapeado("COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"),
        Mapeado("ENDERECO", "SacadoEnderecoLogradouro"),
        Mapeado("SacadoEnderecoPais", "SacadoEnderecoPais"),
        Mapeado("UF", "SacadoEnderecoUf"),
        Mapeado("NOME_CLIENTE", "SacadoNome"),
        Mapeado("SacadoTelefone", "SacadoTelefone"),
        Mapeado("SacadoCelular", "SacadoCelular"),
        Mapeado("DATA_EMISSAO", "TituloDataEmissao"),
        Mapeado("DATA_VENCIMENTO", "TituloDataVencimento"),
        Mapeado("NUMERO_TITULO_BANCO", "TituloNossoNumero"),
        Mapeado("NUMERO_TITULO", "TituloNumeroDocumento"),
        Mapeado("VALOR", "TituloValor", "money"),
        Mapeado("ACEITE_COBRANCA", "TituloAceite"),
        Mapeado("TituloDocEspecie", "TituloDocEspecie"),
        Mapeado("", "TituloCodDesconto"),
        Mapeado("DATA_DESCONTO", "TituloDataDesconto"),
        Mapeado("DESCONTO", "TituloValorDescontoTaxa"),
    };
    // These use Mapeado with an empty column, so only the JSON name is set; the other maps'
    // pending fields use Pendente, keyed by the JSON name instead.
    for (const char* campo : {"TituloCodDesconto2", "TituloDataDesconto2", "TituloValorDescontoTaxa2",
                              "TituloCodigoJuros", "TituloDataJuros", "TituloValorJuros"})
        esperado.push_back(Mapeado("", campo));
    // Where the column equals the JSON name, as for TituloCodigoMulta, the entry is keyed by that
    // same name.
    esperado.push_back(Mapeado("TituloCodigoMulta", "TituloCodigoMulta"));
    esperado.push_back(Mapeado("TituloDataMulta", "TituloDataMulta"));
    esperado.push_back(Mapeado("MULTA", "TituloValorMultaTaxa"));
    esperado.push_back(Mapeado("TituloCodProtesto", "TituloCodProtesto"));
    esperado.push_back(Mapeado("DIAS_PROTESTO", "TituloPrazoProtesto"));
    for (const char* campo :
         {"TituloCodBaixaDevolucao", "TituloPrazoBaixa", "TituloSacadorAvalista", "TituloSacadorAvalistaEndereco",
          "TituloSacadorAvalistaCidade", "TituloSacadorAvalistaCEP", "TituloSacadorAvalistaUF",
          "TituloInscricaoSacadorAvalista", "TituloEmissaoBoleto", "TituloCategoria", "TituloPostagemBoleto",
          "TituloCodEmissaoBloqueto", "TituloOutrosAcrescimos", "TituloInformacoesAdicionais", "TituloInstrucoes",
          "TituloParcela", "TituloVariacaoCarteira", "TituloCodigoReferencia", "TituloTipoCobranca"})
        esperado.push_back(Mapeado("", campo));
    // ASSERT ends the test before Entradas dereferences a null map.
    ASSERT_NE(MapaTitulo, nullptr);
    // Checking the size of the expected list guards the list itself, so a miscounted literal fails
    // apart from a mismatch in the map.
    EXPECT_EQ(esperado.size(), 58u);
    EXPECT_EQ(Entradas(MapaTitulo), esperado);
}

TEST(MapaBoleto, ThePrintTypeAndTheFieldsStillToBeMapped) {
    struct Caso {
        const char* nome;
        const TMapaDadosParaJSON* mapa;
        std::vector<std::string> esperado;
        size_t quantos;
    };
    // Pendente("ContaTipo") gives "ContaTipo|||string": the key is set while column and API name
    // are empty; the count in each row guards the expected list.
    const Caso casos[] = {
        {"MapaTipoImpressao", MapaTipoImpressao, {Mapeado("TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", "integer")}, 1},
        {"MapaCedente",
         MapaCedente,
         {Pendente("CedenteRazaoSocial"), Pendente("CedenteNomeFantasia"), Pendente("CedenteCPFCNPJ"),
          Pendente("CedenteEnderecoLogradouro"), Pendente("CedenteEnderecoNumero"),
          Pendente("CedenteEnderecoComplemento"), Pendente("CedenteEnderecoBairro"), Pendente("CedenteEnderecoCEP"),
          Pendente("CedenteEnderecoCidadeIBGE"), Pendente("CedenteTelefone"), Pendente("CedenteEmail")},
         11},
        {"MapaConta",
         MapaConta,
         {Pendente("ContaCodigoBanco"), Pendente("ContaAgencia"), Pendente("ContaAgenciaDV"), Pendente("ContaNumero"),
          Pendente("ContaNumeroDV"), Pendente("ContaTipo"), Pendente("ContaCodigoBeneficiario"),
          Pendente("ContaCodigoEmpresa"), Pendente("ContaValidacaoAtiva", "boolean"),
          Pendente("ContaImpressaoAtualizada", "boolean")},
         10},
        {"MapaConvenio",
         MapaConvenio,
         {Pendente("ConvenioNumero"), Pendente("ConvenioDescricao"), Pendente("ConvenioCarteira"),
          Pendente("ConvenioEspecie"), Pendente("ConvenioPadraoCNAB"),
          Pendente("ConvenioReiniciarDiariamente", "boolean"), Pendente("ConvenioNumeroRemessa"),
          Pendente("ConvenioUtilizaVan", "boolean"), Pendente("Conta", "integer"),
          Pendente("ConvenioDensidaDeRemessa", "integer"), Pendente("ConvenioApiId"), Pendente("ConvenioApiKey"),
          Pendente("ConvenioApiSecret"), Pendente("ConvenioEstacao"),
          Pendente("ConvenioNossoNumeroBanco", "boolean")},
         15},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A null map ends the whole test here, not just this case.
        ASSERT_NE(c.mapa, nullptr);
        EXPECT_EQ(c.esperado.size(), c.quantos);
        EXPECT_EQ(Entradas(c.mapa), c.esperado);
    }
}

TEST(MapaBoleto, AFreedMapIsGoneWithItsVariable) {
    // A map built by hand: the test expects LiberaMapa to free it and set the variable itself to
    // nullptr, and a second call on that null pointer to return.
    TMapaDadosParaJSON* mapa = new TMapaDadosParaJSON;
    // Both entries share the empty key, and the count of 2 shows the map keeps duplicates.
    mapa->AddObject("", std::make_unique<TDeDadosParaJSON>("", tpString, ""));
    mapa->AddObject("", std::make_unique<TDeDadosParaJSON>("", tpString, ""));
    EXPECT_EQ(mapa->Count(), 2);
    // Index 2 is one past the last of the two entries and must throw EListError.
    EXPECT_THROW(mapa->Objects(2), rtl::EListError);
    LiberaMapa(mapa);
    EXPECT_EQ(mapa, nullptr);
    LiberaMapa(mapa);
}
