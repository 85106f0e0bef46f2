-- Oracle's functions and DUAL come from orafce.
CREATE EXTENSION IF NOT EXISTS orafce;
