#pragma once
// The translation between the columns of the boleto (bank collection
// document) datasets and the JSON fields of the boleto registration web
// service, with the JSON type of each field. The five maps are made when
// the library loads and freed when it unloads; the entries without a
// column are the fields still to be mapped.

#include <memory>
#include <vector>

#include "platform/rtl/strings.h"

namespace framework {

using rtl::String;

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One entry of a map.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const String& ANomeColunaDataSet, TJSONTipoCampo ATipoDoCampoJSon, const String& ANomeColunaAPI)
        : NomeColunaDataSet(ANomeColunaDataSet), NomeColunaAPI(ANomeColunaAPI), TipoDoCampoJSON(ATipoDoCampoJSon) {}

    String NomeColunaDataSet;
    String NomeColunaAPI;
    TJSONTipoCampo TipoDoCampoJSON;
};

// A map: each item's text is its key, its object the entry it owns. Keys
// may be empty and may repeat; the items keep the order they were added in.
class TMapaDadosParaJSON {
public:
    int Count() const { return static_cast<int>(itens_.size()); }
    // Index checked: EListError "List index out of bounds (N)".
    const String& Strings(int index) const;
    TDeDadosParaJSON* Objects(int index) const;
    void AddObject(const String& chave, std::unique_ptr<TDeDadosParaJSON> entrada);

private:
    struct TItem {
        String chave;
        std::unique_ptr<TDeDadosParaJSON> entrada;
    };
    std::vector<TItem> itens_;
};

// Keyed by the dataset column.
extern TMapaDadosParaJSON* MapaTitulo;
extern TMapaDadosParaJSON* MapaTipoImpressao;
// Keyed by the JSON field.
extern TMapaDadosParaJSON* MapaCedente;
extern TMapaDadosParaJSON* MapaConta;
extern TMapaDadosParaJSON* MapaConvenio;

// Frees the map with its entries and clears the variable.
void LiberaMapa(TMapaDadosParaJSON*& lista);

}  // namespace framework
