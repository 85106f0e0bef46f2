#pragma once
// TF_Familia_Detalhe: the family detail window, which edits the current row
// of the family list's query: the family's basic data, the searches and
// lookups of its codes, and the publication of a new or renamed family
// inside the save transaction.

#include "framework/C_DetailGrid2.h"
#include "platform/db/datasource.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/stdctrls.h"

namespace products {

using rtl::String;

class TF_Familia_Detalhe : public framework::TF_DetailGrid2 {
public:
    // DADOS: the list window's data source, which the controls show.
    TF_Familia_Detalhe(rtl::TComponent* owner, db::TDataSource* dados);
    const char* ClassName() const override { return "TF_Familia_Detalhe"; }

    // "I" insert, "U" update, "N" none: what the publication sends.
    String Tipo_Operacao;
    // "S" when the family is due to be published.
    String EnviaWebHooks;

    ui::TDBEdit* DBEdit12;  // CODIGO_FAMILIA
    ui::TDBEdit* DBEdit2;   // NOME
    ui::TPageControl* PageControl1;
    ui::TTabSheet* TabGeral;
    ui::TTabSheet* TabInformacoesIniciais;
    ui::TDBCheckBox* DBCheckBox4;  // IMPRIME_INVENTARIO
    ui::TDBCheckBox* DBCheckBox5;  // LOTE_VALIDADE_COMPRA
    ui::TGroupBox* GroupBox1;      // "Dados Básicos"
    ui::TDBEdit* DBEdit4;          // CODIGO_IDENTIFICACAO
    ui::TDBEdit* DBEdit5;          // CODIGO_ALMOXARIFADO
    ui::TDBEdit* DBEdit6;          // CODIGO_UNIDADE_MEDIDA
    ui::TDBEdit* DBEdit10;         // LEAD_TIME
    ui::TDBRadioGroup* DBRadioGroup1;  // FORMA_COMPRA
    ui::TDBRadioGroup* DBRadioGroup2;  // CLASSIFICACAO_XYZ
    ui::TDBEdit* DBEdit1;          // CODIGO_MARCA
    ui::TDBEdit* edtTipoEFD;       // CODIGO_TIPO_EFD
    ui::TDBCheckBox* DBCheckBox1;  // APLICACAO_DIRETA
    ui::TGroupBox* GroupBox2;      // "Dados Básicos para Produto"
    ui::TDBEdit* edtLinha;         // CODIGO_LINHA
    ui::TDBEdit* edtGrupoICMS;     // CODIGO_GRUPO_ICMS
    ui::TDBEdit* edtEspecieVolume;  // ESPECIE_VOLUME
    ui::TSpeedButton* b_identificacao;
    ui::TSpeedButton* b_almoxarifado;
    ui::TSpeedButton* b_unidade;
    ui::TSpeedButton* b_marca;
    ui::TSpeedButton* btnTipoEFD;
    ui::TSpeedButton* b_Linha;
    ui::TSpeedButton* btnGrupoICMS;

    void FormShow(rtl::TComponent* Sender) override;
    // The unsaved-changes question; once the window really closes both
    // publication fields go back to "N".
    void FormClose(rtl::TComponent* Sender, ui::TCloseAction& Action) override;

    void b_identificacaoClick(rtl::TComponent* Sender);
    void b_almoxarifadoClick(rtl::TComponent* Sender);
    void b_unidadeClick(rtl::TComponent* Sender);
    void b_marcaClick(rtl::TComponent* Sender);
    void btnTipoEFDClick(rtl::TComponent* Sender);
    void btnGrupoICMSClick(rtl::TComponent* Sender);
    void b_LinhaClick(rtl::TComponent* Sender);

    void DBEdit4Exit(rtl::TComponent* Sender);
    void DBEdit5Exit(rtl::TComponent* Sender);
    void DBEdit6Exit(rtl::TComponent* Sender);
    void DBEdit1Exit(rtl::TComponent* Sender);
    void edtTipoEFDExit(rtl::TComponent* Sender);
    void edtGrupoICMSExit(rtl::TComponent* Sender);
    void edtLinhaExit(rtl::TComponent* Sender);

    // Installed as OnCommit: inside the save transaction publishes a new or
    // renamed family, and raises when the web service refuses it, which
    // undoes the save. A delete is never published.
    void EnviaFamiliaWebHooks(bool Exclusao);

private:
    db::TField* Campo(const char* nome) const;
    // The shared search over SQL (its lines), result column 2; a chosen
    // code goes into CAMPO and EDIT's exit check runs.
    void Pesquisa(ui::TDBEdit* edit, std::initializer_list<const char*> sql, bool palavra, const char* campo);
    // The code field, its search button and its exit check.
    void LigaCodigo(ui::TDBEdit* edit, ui::TSpeedButton* botao, bool semTesteHabilitado,
                    void (TF_Familia_Detalhe::*clique)(rtl::TComponent*),
                    void (TF_Familia_Detalhe::*saida)(rtl::TComponent*));
};

extern TF_Familia_Detalhe* F_Familia_Detalhe;

}  // namespace products
