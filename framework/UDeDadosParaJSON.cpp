/*
 * Holds five global tables linking dataset columns and JSON field names to TDeDadosParaJSON
 * entries. A static object builds them when the library is loaded and frees them when it is
 * unloaded. MapaTitulo and MapaTipoImpressao are keyed by column, and each entry carries the
 * column, the JSON name and the type. MapaCedente, MapaConta and MapaConvenio are keyed by JSON
 * name, and their entries carry only the type. Entries are read by position through Strings and
 * Objects, which check the index.
 */
#include "framework/UDeDadosParaJSON.h"

#include <initializer_list>
#include <string>

#include "platform/rtl/exceptions.h"

namespace framework {

// Null before CriaMapas runs and again after the static object's destructor runs.
TMapaDadosParaJSON* MapaTitulo = nullptr;
TMapaDadosParaJSON* MapaTipoImpressao = nullptr;
TMapaDadosParaJSON* MapaCedente = nullptr;
TMapaDadosParaJSON* MapaConta = nullptr;
TMapaDadosParaJSON* MapaConvenio = nullptr;

// Throws EListError naming the index when it falls outside [0, Count()); e.g. index 5 in a map of
// 5 fails with "(5)".
const String& TMapaDadosParaJSON::Strings(int index) const {
    if (index < 0 || index >= Count()) throw rtl::EListError("List index out of bounds (" + std::to_string(index) + ")");
    return itens_[size_t(index)].chave;
}

TDeDadosParaJSON* TMapaDadosParaJSON::Objects(int index) const {
    // Called only for its bounds check, so Objects fails with the same error as Strings.
    Strings(index);
    return itens_[size_t(index)].entrada.get();
}

void TMapaDadosParaJSON::AddObject(const String& chave, std::unique_ptr<TDeDadosParaJSON> entrada) {
    // Keys are not checked for repeats: each call appends, and the position is the order of the
    // calls.
    itens_.push_back({chave, std::move(entrada)});
}

// Deletes the map and nulls the caller's pointer, so a second call does nothing.
void LiberaMapa(TMapaDadosParaJSON*& lista) {
    delete lista;
    lista = nullptr;
}

namespace {

// A mapped field: the dataset column (also the key) and the JSON field.
struct TCampo {
    const char* coluna;
    const char* campoAPI;
    // Defaults to tpString, so the tables below spell out only the other types.
    TJSONTipoCampo tipo = tpString;
};

// The column serves both as the map key and as the entry's column, so a lookup by key finds the
// entry for that column.
TMapaDadosParaJSON* MapaPorColuna(std::initializer_list<TCampo> campos) {
    auto* mapa = new TMapaDadosParaJSON;
    for (const TCampo& c : campos)
        mapa->AddObject(c.coluna, std::make_unique<TDeDadosParaJSON>(c.coluna, c.tipo, c.campoAPI));
    return mapa;
}

// A field still to be mapped: keyed by its JSON name, its entry empty.
struct TPendente {
    const char* campoAPI;
    TJSONTipoCampo tipo = tpString;
};

TMapaDadosParaJSON* MapaPorCampoAPI(std::initializer_list<TPendente> campos) {
    auto* mapa = new TMapaDadosParaJSON;
    // The entry is made with no column and no JSON name of its own, only the type; the JSON name
    // lives in the key.
    for (const TPendente& c : campos) mapa->AddObject(c.campoAPI, std::make_unique<TDeDadosParaJSON>("", c.tipo, ""));
    return mapa;
}

// Each map keeps the order of its list, so the index of an entry is its place in that list.
void CriaMapas() {
    MapaTitulo = MapaPorColuna({
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento"},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero"},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV"},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero"},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco"},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ"},
        {"EMAIL_FINANCEIRO", "SacadoEmail"},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero"},
        {"BAIRRO", "SacadoEnderecoBairro"},
        {"CEP", "SacadoEnderecoCep"},
        {"CIDADE", "SacadoEnderecoCidade"},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento"},
        {"ENDERECO", "SacadoEnderecoLogradouro"},
        {"SacadoEnderecoPais", "SacadoEnderecoPais"},
        {"UF", "SacadoEnderecoUf"},
        {"NOME_CLIENTE", "SacadoNome"},
        {"SacadoTelefone", "SacadoTelefone"},
        {"SacadoCelular", "SacadoCelular"},
        {"DATA_EMISSAO", "TituloDataEmissao"},
        {"DATA_VENCIMENTO", "TituloDataVencimento"},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero"},
        {"NUMERO_TITULO", "TituloNumeroDocumento"},
        {"VALOR", "TituloValor", tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite"},
        {"TituloDocEspecie", "TituloDocEspecie"},
        {"", "TituloCodDesconto"},
        {"DATA_DESCONTO", "TituloDataDesconto"},
        {"DESCONTO", "TituloValorDescontoTaxa"},
        {"", "TituloCodDesconto2"},
        {"", "TituloDataDesconto2"},
        {"", "TituloValorDescontoTaxa2"},
        {"", "TituloCodigoJuros"},
        {"", "TituloDataJuros"},
        {"", "TituloValorJuros"},
        {"TituloCodigoMulta", "TituloCodigoMulta"},
        {"TituloDataMulta", "TituloDataMulta"},
        {"MULTA", "TituloValorMultaTaxa"},
        {"TituloCodProtesto", "TituloCodProtesto"},
        {"DIAS_PROTESTO", "TituloPrazoProtesto"},
        {"", "TituloCodBaixaDevolucao"},
        {"", "TituloPrazoBaixa"},
        {"", "TituloSacadorAvalista"},
        {"", "TituloSacadorAvalistaEndereco"},
        {"", "TituloSacadorAvalistaCidade"},
        {"", "TituloSacadorAvalistaCEP"},
        {"", "TituloSacadorAvalistaUF"},
        {"", "TituloInscricaoSacadorAvalista"},
        {"", "TituloEmissaoBoleto"},
        {"", "TituloCategoria"},
        {"", "TituloPostagemBoleto"},
        {"", "TituloCodEmissaoBloqueto"},
        {"", "TituloOutrosAcrescimos"},
        {"", "TituloInformacoesAdicionais"},
        {"", "TituloInstrucoes"},
        {"", "TituloParcela"},
        {"", "TituloVariacaoCarteira"},
        {"", "TituloCodigoReferencia"},
        {"", "TituloTipoCobranca"},
    });
    // A single entry, read as an integer.
    MapaTipoImpressao = MapaPorColuna({{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}});
    MapaCedente = MapaPorCampoAPI({
        {"CedenteRazaoSocial"}, {"CedenteNomeFantasia"}, {"CedenteCPFCNPJ"}, {"CedenteEnderecoLogradouro"},
        {"CedenteEnderecoNumero"}, {"CedenteEnderecoComplemento"}, {"CedenteEnderecoBairro"},
        {"CedenteEnderecoCEP"}, {"CedenteEnderecoCidadeIBGE"}, {"CedenteTelefone"}, {"CedenteEmail"},
    });
    MapaConta = MapaPorCampoAPI({
        {"ContaCodigoBanco"}, {"ContaAgencia"}, {"ContaAgenciaDV"}, {"ContaNumero"}, {"ContaNumeroDV"},
        {"ContaTipo"}, {"ContaCodigoBeneficiario"}, {"ContaCodigoEmpresa"}, {"ContaValidacaoAtiva", tpBoolean},
        {"ContaImpressaoAtualizada", tpBoolean},
    });
    MapaConvenio = MapaPorCampoAPI({
        {"ConvenioNumero"}, {"ConvenioDescricao"}, {"ConvenioCarteira"}, {"ConvenioEspecie"},
        {"ConvenioPadraoCNAB"}, {"ConvenioReiniciarDiariamente", tpBoolean}, {"ConvenioNumeroRemessa"},
        {"ConvenioUtilizaVan", tpBoolean}, {"Conta", tpInteger}, {"ConvenioDensidaDeRemessa", tpInteger},
        {"ConvenioApiId"}, {"ConvenioApiKey"}, {"ConvenioApiSecret"}, {"ConvenioEstacao"},
        {"ConvenioNossoNumeroBanco", tpBoolean},
    });
}

// Made when the library is loaded, freed when it is unloaded.
struct TUnidade {
    // Runs during static initialization when the library is loaded, so the maps exist before code
    // in this library calls into them.
    TUnidade() { CriaMapas(); }
    ~TUnidade() {
        // Takes the address of each global so LiberaMapa nulls the globals themselves, not copies.
        for (TMapaDadosParaJSON** mapa : {&MapaTitulo, &MapaTipoImpressao, &MapaCedente, &MapaConta, &MapaConvenio})
            LiberaMapa(*mapa);
    }
} unidade;

}  // namespace

}  // namespace framework
