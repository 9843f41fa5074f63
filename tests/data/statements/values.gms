 
SET COM /
 
agri
manu
 
/;
 
SET NONE /
 
 
/;
 
PARAMETER VOM(COM,REG)   /
 
"agri"."north"    0.123500000000E+03
"manu"."south"   -0.250000000000E+01
"manu"."east"    0.100000004750E-02
 
/;
 
PARAMETER ZERO(COM,REG)   /
 
"manu"."east"    0.000000000000E+00
 
/;
 
PARAMETER ABCDEFGHIJ(COM,REG)   /
 
"agri"."north"    0.100000000000E+01
"manu"."east"   -0.700000000000E+01
 
/;
 
SCALAR S   /
 
   0.420000000000E+02
 
/;
