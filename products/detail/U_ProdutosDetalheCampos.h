#pragma once
// The code fields of the product detail window: every reference from a
// product to another register typed as a code (line, units, ICMS group,
// packing, fiscal classification, yield group, technical sheet, label
// layouts, language, identification, brand, family, group, picking group,
// warehouse, EFD codes, SIF category, federal inspection, cold chamber and
// storage address). Each has an exit handler that resolves the code into
// the product row's descriptive columns (or refuses it), F3 that opens its
// search, and a search button. The fields are one table; the handlers with
// rules of their own (units, fiscal classification, yield group, family,
// group, chamber, address) are code.

#include <functional>

#include "platform/ui/dbcontrols.h"
#include "platform/ui/extctrls.h"

namespace products {

using rtl::String;
class IProdutosDetalhe;
struct TCampoCodigo;

class TCamposCodigo : public rtl::TComponent {
public:
    // Binds the code fields of the window, making the edits, buttons and
    // description labels it does not have yet.
    explicit TCamposCodigo(IProdutosDetalhe& janela);

    // The certificate description, shown for a fiscal classification of tax
    // type 1, and the IPI-in-ICMS-base flag cleared for any other.
    ui::TPanel* Panel4;
    ui::TDBCheckBox* DBCheckBox2;

    // Runs after the technical-sheet code was resolved or emptied: the
    // sheet's items and tree follow the product's ID_FICHA_TECNICA.
    std::function<void()> FichaTecnicaAlterada;

    // The exit handler and the search of the code field of that edit name.
    void Sai(const String& edit);
    void Pesquisa(const String& edit);

    // The special exit handlers.
    void edtUnidadeVendaExit();
    void DBEdit16Exit();
    void DBEdit37Exit();
    void edtFamiliaExit();
    void edtGrupoProdutoExit();
    void edtCamaraExit();
    void edtEnderecoAlmoxarifadoExit();

    // Preconditions and follow-ups of the searches, and what the technical
    // sheet's code sets off.
    bool ExigeAlmoxarifado();
    bool ExigeCamara();
    bool LimpaFoco();
    void FocaUnidadePeso();
    void FichaTecnicaMudou();

private:
    const TCampoCodigo& Campo(const String& edit) const;
    void Sai(const TCampoCodigo& campo);
    void Pesquisa(const TCampoCodigo& campo);
    void Consulta(const TCampoCodigo& campo);
    db::TField* Coluna(const char* nome) const;
    void Limpa(std::initializer_list<const char*> colunas) const;
    ui::TDBEdit* Edit(const char* nome) const;
    void Foca(const char* edit) const;
    bool Inserindo() const;
    bool Editando() const;

    IProdutosDetalhe& janela_;
};

}  // namespace products
