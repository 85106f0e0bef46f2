-- The product's schemas. Names are unquoted, so PostgreSQL keeps them in
-- lower case and the system's upper-case SQL finds them.
--   torel      general: session rows, work table, settings, users, errors
--   torel_mat  materials, stock, suppliers, entry notes, block history
--   torel_ven  sales: products, entities, carriers
--   torel_fis  tax and accounting: companies, fiscal classes
--   torel_fin  finance: clients, payable titles, cities
--   torel_pcp  production planning: technical sheets
--   torel_pec  livestock: rural properties, federal inspection
--   torel_rh   human resources: employees
--   torel_ger  management: workflow history
CREATE SCHEMA IF NOT EXISTS torel;
CREATE SCHEMA IF NOT EXISTS torel_mat;
CREATE SCHEMA IF NOT EXISTS torel_ven;
CREATE SCHEMA IF NOT EXISTS torel_fis;
CREATE SCHEMA IF NOT EXISTS torel_fin;
CREATE SCHEMA IF NOT EXISTS torel_pcp;
CREATE SCHEMA IF NOT EXISTS torel_pec;
CREATE SCHEMA IF NOT EXISTS torel_rh;
CREATE SCHEMA IF NOT EXISTS torel_ger;
