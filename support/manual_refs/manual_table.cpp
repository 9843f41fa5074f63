// The built-in manual reference table: the topic id, section number and
// title of every section of the VORANEX Manual dated 02 June 2013, in the
// order of the manual (one row a line, its row number in the comment).
// Titles are single-byte text; byte 150 (the en dash of code page 1252) is
// written as an escape so that the source stays plain ASCII.
#include "manual_refs/manual_table.h"

namespace vxmanref_data {

// Constant-initialised (constinit): the table is laid down at compile time,
// with no start-up code and no long compile of a dynamic initialiser.
// clang-format off
constinit const manual_row manual_rows[builtin_rows] = {
    {"vxk1.1", "1", "Introduction"},  // 1
    {"vxk1.1.1", "1.1", "About this manual"},  // 2
    {"vxk1.1.1.1", "1.1.1", "Purpose"},  // 3
    {"vxk1.1.1.2", "1.1.2", "Older versions"},  // 4
    {"vxk1.1.2", "1.2", "What VORANEX does"},  // 5
    {"vxk1.1.2.1", "1.2.1", "Why this matters"},  // 6
    {"vxk1.1.2.1.1", "1.2.1.1", "Background"},  // 7
    {"vxk1.1.2.2", "1.2.2", "See also"},  // 8
    {"vxk1.1.3", "1.3", "Programs in the VORANEX family"},  // 9
    {"vxk1.1.3.1", "1.3.1", "Overview"},  // 10
    {"vxk1.1.3.1.1", "1.3.1.1", "When to use this"},  // 11
    {"vxk1.1.3.2", "1.3.2", "Summary"},  // 12
    {"vxk1.1.3a", "1.4", "Models and data"},  // 13
    {"vxk1.1.4.1", "1.4.1", "Background"},  // 14
    {"simulations-results", "1.5", "Simulations and their results"},  // 15
    {"vxk1.1.5.1", "1.5.1", "When to use this"},  // 16
    {"vxk1.1.5.1.1", "1.5.1.1", "Purpose"},  // 17
    {"vxk1.1.6", "1.6", "Conventions used in this manual"},  // 18
    {"vxk1.1.6.1", "1.6.1", "Introduction"},  // 19
    {"vxk1.1.6.1.1", "1.6.1.1", "Why this matters"},  // 20
    {"vxk1.1.7", "1.7", "Where to find more help"},  // 21
    {"vxk1.1.7.1", "1.7.1", "Purpose"},  // 22
    {"vxk1.1.7.2", "1.7.2", "What the program checks"},  // 23
    {"vxk1.1.7.3", "1.7.3", "Older versions"},  // 24
    {"vxk1.1.8", "1.8", "Citing VORANEX in your work"},  // 25
    {"vxk1.1.8.1", "1.8.1", "Why this matters"},  // 26
    {"vxk1.1.9", "1.9", "Acknowledgements"},  // 27
    {"vxk6.1", "2", "Installing VORANEX"},  // 28
    {"system.requirements", "2.1", "System requirements"},  // 29
    {"vxk6.1.1.1", "2.1.1", "Why this matters"},  // 30
    {"vxk6.1.1.1.1", "2.1.1.1", "Background"},  // 31
    {"vxk6.1.1.2", "2.1.2", "See also"},  // 32
    {"vxk6.1.1.2.1", "2.1.2.1", "When to use this"},  // 33
    {"vxk6.1.2", "2.2", "Choosing a product directory"},  // 34
    {"vxk6.1.2.1", "2.2.1", "Overview"},  // 35
    {"vxk6.1.3", "2.3", "Running the installer"},  // 36
    {"vxk6.1.3.1", "2.3.1", "Background"},  // 37
    {"vxk6.1.3.2", "2.3.2", "Further reading"},  // 38
    {"vxk6.1.4", "2.4", "Licences and licence files"},  // 39
    {"vxk6.1.4.1", "2.4.1", "When to use this"},  // 40
    {"vxk6.1.4.1.1_2", "2.4.1.1", "Purpose"},  // 41
    {"vxk6.1.4.2", "2.4.2", "Hints"},  // 42
    {"vxk6.1.4.2.1", "2.4.2.1", "Why this matters"},  // 43
    {"vxk6.1.5", "2.5", "Checking the installation"},  // 44
    {"vxk6.1.5.1", "2.5.1", "Introduction"},  // 45
    {"vxk6.1.5.1.1", "2.5.1.1", "Why this matters"},  // 46
    {"vxk6.1.5.2", "2.5.2", "Messages"},  // 47
    {"vxk6.1.5.3", "2.5.3", "Notes for experienced users"},  // 48
    {"vxk6.1.6", "2.6", "Installing the local copy of the manual"},  // 49
    {"vxk6.1.6.1", "2.6.1", "Purpose"},  // 50
    {"vxk6.1.7", "2.7", "Upgrading from an earlier version"},  // 51
    {"vxk6.1.7.1", "2.7.1", "Why this matters"},  // 52
    {"vxk6.1.7.2", "2.7.2", "See also"},  // 53
    {"removing", "2.8", "Removing VORANEX"},  // 54
    {"vxk6.1.8.1", "2.8.1", "Overview"},  // 55
    {"vxk1.2", "3", "Getting started with simulations"},  // 56
    {"vxk1.2.1", "3.1", "A first look at a ZEPLA-generated program"},  // 57
    {"vxk1.2.1.1", "3.1.1", "Overview"},  // 58
    {"vxk1.2.1.1.1", "3.1.1.1", "When to use this"},  // 59
    {"vxk1.2.2", "3.2", "The example models supplied"},  // 60
    {"vxk1.2.2.1", "3.2.1", "Background"},  // 61
    {"vxk1.2.2.2", "3.2.2", "Further reading"},  // 62
    {"vxk1.2.3", "3.3", "Running a data-manipulation program"},  // 63
    {"vxk1.2.3.1", "3.3.1", "When to use this"},  // 64
    {"vxk1.2.3.2", "3.3.2", "Hints"},  // 65
    {"vxk1.2.3.2.1", "3.3.2.1", "Why this matters"},  // 66
    {"vxk1.2.4", "3.4", "Looking at the results"},  // 67
    {"vxk1.2.4.1", "3.4.1", "Introduction"},  // 68
    {"vxk1.2.4.2_3", "3.4.2", "Notes for experienced users"},  // 69
    {"vxk1.2.4.2.1", "3.4.2.1", "Overview"},  // 70
    {"vxk1.2.4.2.2", "3.4.2.2", "Summary"},  // 71
    {"changing-data", "3.5", "Changing the data"},  // 72
    {"vxk1.2.6", "3.6", "Carrying out a first simulation"},  // 73
    {"vxk1.2.6.1", "3.6.1", "Why this matters"},  // 74
    {"vxk1.2.7", "3.7", "Interpreting simulation results"},  // 75
    {"vxk1.2.7.1", "3.7.1", "Overview"},  // 76
    {"vxk1.2.7.2", "3.7.2", "Summary"},  // 77
    {"vxk1.2.8", "3.8", "Simulations in batch mode"},  // 78
    {"vxk1.2.8.1", "3.8.1", "Specifying a simulation via a VORANEX command file"},  // 79
    {"vxk1.2.8.1.1", "3.8.1.1", "Introduction"},  // 80
    {"vxk1.2.8.2", "3.8.2", "Semantics"},  // 81
    {"vxk1.2.8.2.1", "3.8.2.1", "Purpose"},  // 82
    {"vxk1.2.8.2.2", "3.8.2.2", "Older versions"},  // 83
    {"vxk1.2.8.3", "3.8.3", "Further reading"},  // 84
    {"vxk1.2.8.3.1", "3.8.3.1", "Why this matters"},  // 85
    {"vxk1.2.9", "3.9", "Common problems when getting started"},  // 86
    {"vxk1.2.9.1", "3.9.1", "When to use this"},  // 87
    {"vxk1.2.9.1.1", "3.9.1.1", "Purpose"},  // 88
    {"vxk1.2.9.2", "3.9.2", "Hints"},  // 89
    {"vxk1.2.10", "3.10", "What to read next"},  // 90
    {"vxk1.3", "4", "Models, data and simulations: an overview"},  // 91
    {"parts-model", "4.1", "The parts of a model"},  // 92
    {"vxk1.3.1.1", "4.1.1", "Background"},  // 93
    {"vxk1.3.1.2", "4.1.2", "Further reading"},  // 94
    {"vxk1.3.2", "4.2", "Sets and elements"},  // 95
    {"vxk1.3.2.1", "4.2.1", "When to use this"},  // 96
    {"vxk1.3.3", "4.3", "Coefficients and their values"},  // 97
    {"vxk1.3.3.1_2", "4.3.1", "Introduction"},  // 98
    {"vxk1.3.3.2", "4.3.2", "Messages"},  // 99
    {"vxk1.3.3.2.1", "4.3.2.1", "Overview"},  // 100
    {"vxk1.3.3.3", "4.3.3", "Notes for experienced users"},  // 101
    {"vxk1.3.4", "4.4", "Variables and equations"},  // 102
    {"vxk1.3.4.1", "4.4.1", "Purpose"},  // 103
    {"vxk1.3.4.1.1", "4.4.1.1", "Overview"},  // 104
    {"vxk1.3.4.2", "4.4.2", "Older versions"},  // 105
    {"vxk1.3.5", "4.5", "Levels and percentage-change forms"},  // 106
    {"vxk1.3.5.1", "4.5.1", "Why this matters"},  // 107
    {"vxk1.3.6", "4.6", "Base data and updated data"},  // 108
    {"exogenous.endogenous", "4.7", "Exogenous and endogenous variables"},  // 109
    {"vxk1.3.7.1", "4.7.1", "Background"},  // 110
    {"vxk1.3.8", "4.8", "How a simulation is solved"},  // 111
    {"vxk1.3.8.1", "4.8.1", "When to use this"},  // 112
    {"vxk1.3.8.2", "4.8.2", "Options"},  // 113
    {"vxk1.3.8.3", "4.8.3", "Hints"},  // 114
    {"vxk1.3.9", "4.9", "Accuracy of results"},  // 115
    {"vxk1.3.9.1", "4.9.1", "Introduction"},  // 116
    {"vxk1.4", "5", "The ZEPLA translator"},  // 117
    {"vxk1.4.1", "5.1", "What ZEPLA produces"},  // 118
    {"vxk1.4.1.1", "5.1.1", "When to use this"},  // 119
    {"vxk1.4.1.2", "5.1.2", "Hints"},  // 120
    {"vxk1.4.2", "5.2", "Running ZEPLA"},  // 121
    {"vxk1.4.2.1", "5.2.1", "Introduction"},  // 122
    {"vxk1.4.3", "5.3", "The Auxiliary Statement and Table files"},  // 123
    {"vxk1.4.3.1", "5.3.1", "Purpose"},  // 124
    {"vxk1.4.3.1.1", "5.3.1.1", "Overview"},  // 125
    {"vxk1.4.3.2_3", "5.3.2", "Older versions"},  // 126
    {"creation", "5.4", "Creation stamps"},  // 127
    {"vxk1.4.4.1", "5.4.1", "Why this matters"},  // 128
    {"vxk1.4.4.1.1", "5.4.1.1", "Background"},  // 129
    {"vxk1.4.4.2", "5.4.2", "Choosing suitable values"},  // 130
    {"vxk1.4.4.3", "5.4.3", "See also"},  // 131
    {"vxk1.4.5", "5.5", "Code options of ZEPLA"},  // 132
    {"vxk1.4.5.1", "5.5.1", "Overview"},  // 133
    {"vxk1.4.5.1.1", "5.5.1.1", "When to use this"},  // 134
    {"vxk1.4.6", "5.6", "Compiling and linking the generated program"},  // 135
    {"vxk1.4.7", "5.7", "Messages from ZEPLA"},  // 136
    {"vxk1.4.8", "5.8", "Keeping generated programs up to date after any change to the ZEP file"},  // 137
    {"vxk6.2", "6", "Working with ZEPLA-generated programs"},  // 138
    {"starting-generated", "6.1", "Starting a generated program"},  // 139
    {"vxk6.2.2", "6.2", "Files that a generated program needs"},  // 140
    {"vxk6.2.3", "6.3", "The banner and the release line"},  // 141
    {"vxk6.2.3.1", "6.3.1", "Why this matters"},  // 142
    {"vxk6.2.4", "6.4", "Exit status"},  // 143
    {"vxk6.2.4.1", "6.4.1", "Overview"},  // 144
    {"vxk6.2.5", "6.5", "Programs without a simulation"},  // 145
    {"vxk6.2.5.1", "6.5.1", "Background"},  // 146
    {"vxk6.2.5.2", "6.5.2", "Further reading"},  // 147
    {"vxk6.2.5.2.1", "6.5.2.1", "Purpose"},  // 148
    {"vxk6.2.6", "6.6", "Copying programs together with their Auxiliary files to other machines"},  // 149
    {"vxk6.2.7", "6.7", "Several programs sharing one data set"},  // 150
    {"vxk6.2.7.1", "6.7.1", "Introduction"},  // 151
    {"vxk6.2.7.1.1", "6.7.1.1", "Why this matters"},  // 152
    {"vxk6.2.7.2", "6.7.2", "Notes for experienced users"},  // 153
    {"vxk6.2.8_9", "6.8", "Running on computers of different kinds"},  // 154
    {"vxk6.2.8.1", "6.8.1", "Purpose"},  // 155
    {"working-kortix", "7", "Working with KORTIX"},  // 156
    {"vxk6.3.1", "7.1", "What KORTIX does"},  // 157
    {"vxk6.3.1.1", "7.1.1", "Purpose"},  // 158
    {"vxk6.3.2", "7.2", "Preparing a model for KORTIX"},  // 159
    {"vxk6.3.2.1", "7.2.1", "Why this matters"},  // 160
    {"vxk6.3.2.2", "7.2.2", "See also"},  // 161
    {"vxk6.3.3", "7.3", "KORTIX and ZEPLA-generated programs compared"},  // 162
    {"vxk6.3.4", "7.4", "Speed of KORTIX"},  // 163
    {"vxk6.3.4.1", "7.4.1", "Background"},  // 164
    {"vxk6.3.5", "7.5", "Memory used by KORTIX"},  // 165
    {"vxk6.3.5.1", "7.5.1", "When to use this"},  // 166
    {"move.generated", "7.6", "When to move to a generated program"},  // 167
    {"vxk6.3.6.1", "7.6.1", "Introduction"},  // 168
    {"vxk2.1", "8", "Overview of the ZEP language"},  // 169
    {"vxk2.1.1", "8.1", "A first example of a ZEP file"},  // 170
    {"vxk2.1.1.1", "8.1.1", "Why this matters"},  // 171
    {"vxk2.1.1.1.1", "8.1.1.1", "Background"},  // 172
    {"vxk2.1.1.2", "8.1.2", "See also"},  // 173
    {"vxk2.1.1.2.1", "8.1.2.1", "When to use this"},  // 174
    {"vxk2.1.2", "8.2", "Statements and their order"},  // 175
    {"vxk2.1.2.1", "8.2.1", "Overview"},  // 176
    {"vxk2.1.2.1.1", "8.2.1.1", "When to use this"},  // 177
    {"vxk2.1.3", "8.3", "Comments and labelling information"},  // 178
    {"vxk2.1.3.1", "8.3.1", "Background"},  // 179
    {"vxk2.1.3.1.1", "8.3.1.1", "Introduction"},  // 180
    {"vxk2.1.4", "8.4", "Letter case in ZEP files"},  // 181
    {"vxk2.2", "9", "Statements of the ZEP language"},  // 182
    {"declaring", "9.1", "Declaring sets"},  // 183
    {"vxk2.2.1.1", "9.1.1", "Overview"},  // 184
    {"vxk2.2.1.1.1", "9.1.1.1", "When to use this"},  // 185
    {"vxk2.2.1.2", "9.1.2", "Summary"},  // 186
    {"vxk2.2.2", "9.2", "Declaring coefficients and variables"},  // 187
    {"vxk2.2.2.1", "9.2.1", "Background"},  // 188
    {"vxk2.2.3", "9.3", "Reading data"},  // 189
    {"vxk2.2.3.1", "9.3.1", "When to use this"},  // 190
    {"vxk2.2.4", "9.4", "Formulas"},  // 191
    {"vxk2.2.4.1", "9.4.1", "Introduction"},  // 192
    {"vxk2.2.5", "9.5", "Equations"},  // 193
    {"vxk2.2.6", "9.6", "Updates"},  // 194
    {"writing-displaying", "9.7", "Writing and displaying data"},  // 195
    {"vxk2.2.7.1", "9.7.1", "Overview"},  // 196
    {"vxk2.2.8", "9.8", "Checking data with assertions"},  // 197
    {"vxk2.2.8.1", "9.8.1", "Background"},  // 198
    {"vxk2.2.8.1.1", "9.8.1.1", "Introduction"},  // 199
    {"vxk2.2.9", "9.9", "Statements carried out after a simulation"},  // 200
    {"vxk2.2.9.1", "9.9.1", "When to use this"},  // 201
    {"vxk2.3", "10", "Syntax of ZEP statements"},  // 202
    {"vxk2.3.1", "10.1", "SET"},  // 203
    {"vxk2.3.1.1", "10.1.1", "Background"},  // 204
    {"vxk2.3.1.1.1", "10.1.1.1", "Introduction"},  // 205
    {"vxk2.3.1.1.2", "10.1.1.2", "Notes for experienced users"},  // 206
    {"vxk2.3.1.2", "10.1.2", "Semantics"},  // 207
    {"vxk2.3.1.3", "10.1.3", "An example"},  // 208
    {"vxk2.3.1.4", "10.1.4", "Further reading"},  // 209
    {"vxk2.3.2", "10.2", "SUBSET"},  // 210
    {"vxk2.3.2.1_2", "10.2.1", "When to use this"},  // 211
    {"vxk2.3.2.1.1", "10.2.1.1", "Purpose"},  // 212
    {"vxk2.3.2.2", "10.2.2", "Hints"},  // 213
    {"vxk2.3.3", "10.3", "COEFFICIENT"},  // 214
    {"vxk2.3.3.1", "10.3.1", "Introduction"},  // 215
    {"vxk2.3.3.1.1", "10.3.1.1", "Why this matters"},  // 216
    {"vxk2.3.3.2", "10.3.2", "Notes for experienced users"},  // 217
    {"vxk2.3.4", "10.4", "VARIABLE"},  // 218
    {"vxk2.3.4.1", "10.4.1", "Purpose"},  // 219
    {"vxk2.3.4.1.1", "10.4.1.1", "Overview"},  // 220
    {"file", "10.5", "FILE"},  // 221
    {"vxk2.3.5.1", "10.5.1", "Why this matters"},  // 222
    {"vxk2.3.5.1.1", "10.5.1.1", "Background"},  // 223
    {"vxk2.3.5.1.2", "10.5.1.2", "Further reading"},  // 224
    {"vxk2.3.6", "10.6", "READ"},  // 225
    {"vxk2.3.6.1", "10.6.1", "Overview"},  // 226
    {"vxk2.3.6.1.1", "10.6.1.1", "When to use this"},  // 227
    {"vxk2.3.6.2", "10.6.2", "Examples"},  // 228
    {"vxk2.3.6.2.1", "10.6.2.1", "Introduction"},  // 229
    {"vxk2.3.6.2.2", "10.6.2.2", "Notes for experienced users"},  // 230
    {"vxk2.3.6.3", "10.6.3", "Restrictions"},  // 231
    {"vxk2.3.6.3.1", "10.6.3.1", "Purpose"},  // 232
    {"vxk2.3.6.4", "10.6.4", "Summary"},  // 233
    {"vxk2.3.7", "10.7", "UPDATE"},  // 234
    {"vxk2.3.7.1", "10.7.1", "Background"},  // 235
    {"vxk2.3.7.2", "10.7.2", "Further reading"},  // 236
    {"vxk2.3.7.2.1", "10.7.2.1", "Purpose"},  // 237
    {"vxk2.3.8", "10.8", "EQUATION"},  // 238
    {"vxk2.3.8.1_2", "10.8.1", "When to use this"},  // 239
    {"vxk2.3.9", "10.9", "FORMULA"},  // 240
    {"vxk2.3.9.1", "10.9.1", "Introduction"},  // 241
    {"vxk2.3.9.2", "10.9.2", "Notes for experienced users"},  // 242
    {"vxk2.3.16_17_18", "10.10", "WRITE, DISPLAY, TRANSFER, MAPPING and ZERODIVIDE"},  // 243
    {"vxk2.4", "11", "Syntax and semantic details"},  // 244
    {"general.rules", "11.1", "General rules for ZEP statements"},  // 245
    {"vxk2.4.1.1", "11.1.1", "When to use this"},  // 246
    {"vxk2.4.1.1.1", "11.1.1.1", "Purpose"},  // 247
    {"vxk2.4.1.1.2", "11.1.1.2", "What the program checks"},  // 248
    {"vxk2.4.1.1.3", "11.1.1.3", "Older versions"},  // 249
    {"vxk2.4.1.2", "11.1.2", "Options"},  // 250
    {"vxk2.4.1.2.1", "11.1.2.1", "Why this matters"},  // 251
    {"vxk2.4.1.3", "11.1.3", "Hints"},  // 252
    {"vxk2.4.1.3.1", "11.1.3.1", "Overview"},  // 253
    {"vxk2.4.2", "11.2", "Names, indices and elements"},  // 254
    {"vxk2.4.2.1", "11.2.1", "Names"},  // 255
    {"vxk2.4.2.2", "11.2.2", "Reserved words"},  // 256
    {"vxk2.4.2.3", "11.2.3", "Indices"},  // 257
    {"vxk2.4.2.5", "11.2.4", "Element names in statements"},  // 258
    {"vxk2.4.2.4", "11.2.5", "Index expressions with elements from run-time sets"},  // 259
    {"vxk2.4.2.6", "11.2.6", "Index expressions in subsets"},  // 260
    {"vxk2.4.2.7", "11.2.7", "Examples of index expressions"},  // 261
    {"expressions", "11.3", "Expressions used in formulas and equations"},  // 262
    {"vxk2.4.3.1", "11.3.1", "Purpose"},  // 263
    {"vxk2.4.3.1.1", "11.3.1.1", "Overview"},  // 264
    {"vxk2.4.3.2", "11.3.2", "What the program checks"},  // 265
    {"vxk2.4.3.3", "11.3.3", "Older versions"},  // 266
    {"vxk2.4.4", "11.4", "Operators and functions"},  // 267
    {"vxk2.4.4.1", "11.4.1", "Why this matters"},  // 268
    {"vxk2.4.4.1.1", "11.4.1.1", "Background"},  // 269
    {"vxk2.4.4.2_3", "11.4.2", "Choosing suitable values"},  // 270
    {"vxk2.4.4.3", "11.4.3", "See also"},  // 271
    {"vxk2.4.4.3.1", "11.4.3.1", "Introduction"},  // 272
    {"vxk2.4.5", "11.5", "Sums and conditional sums"},  // 273
    {"vxk2.4.5.1", "11.5.1", "Overview"},  // 274
    {"vxk2.4.5.1.1", "11.5.1.1", "When to use this"},  // 275
    {"vxk2.4.5.2", "11.5.2", "Examples"},  // 276
    {"vxk2.4.5.2.1", "11.5.2.1", "Introduction"},  // 277
    {"vxk2.4.5.3", "11.5.3", "Summary"},  // 278
    {"vxk2.4.5.3.1", "11.5.3.1", "Purpose"},  // 279
    {"vxk2.4.6", "11.6", "Conditional expressions"},  // 280
    {"vxk2.4.6.1", "11.6.1", "Background"},  // 281
    {"vxk2.4.6.2", "11.6.2", "Semantics"},  // 282
    {"vxk2.4.6.3", "11.6.3", "An example"},  // 283
    {"vxk2.4.6.4", "11.6.4", "Further reading"},  // 284
    {"vxk2.4.7", "11.7", "Sets and subsets"},  // 285
    {"vxk2.4.7.1", "11.7.1", "Declaring sets"},  // 286
    {"sets-listed-elements", "11.7.2", "Sets with listed elements"},  // 287
    {"vxk2.4.7.3", "11.7.3", "Sets of numbered elements"},  // 288
    {"vxk2.4.7.3.1", "11.7.3.1", "Overview"},  // 289
    {"vxk2.4.7.4", "11.7.4", "Union, intersection and difference of sets"},  // 290
    {"vxk2.4.7.5", "11.7.5", "Sets defined by a condition"},  // 291
    {"vxk2.4.7.5.1", "11.7.5.1", "When to use this"},  // 292
    {"vxk2.4.7.6", "11.7.6", "Subsets"},  // 293
    {"vxk2.4.7.6.1", "11.7.6.1", "Introduction"},  // 294
    {"vxk2.4.7.6.2", "11.7.6.2", "Notes for experienced users"},  // 295
    {"vxk2.4.7.7", "11.7.7", "Checking subsets"},  // 296
    {"vxk2.4.7.7.1", "11.7.7.1", "Purpose"},  // 297
    {"vxk2.4.7.7.1a", "11.7.7.2", "Older versions"},  // 298
    {"vxk2.4.7.8", "11.7.8", "Sets whose size is known only at run time"},  // 299
    {"vxk2.4.7.8.1", "11.7.8.1", "Why this matters"},  // 300
    {"element-order", "11.7.9", "Element order"},  // 301
    {"vxk2.4.6.9", "11.7.10", "Reading set elements from a file"},  // 302
    {"vxk2.4.7.10.1", "11.7.10.1", "Background"},  // 303
    {"vxk2.4.8", "11.8", "Coefficients and their levels values"},  // 304
    {"vxk2.4.8.1", "11.8.1", "Introduction"},  // 305
    {"vxk2.4.8.1.1", "11.8.1.1", "Why this matters"},  // 306
    {"vxk2.4.8.2", "11.8.2", "Messages"},  // 307
    {"vxk2.4.8.3", "11.8.3", "Notes for experienced users"},  // 308
    {"vxk2.4.8.3.1", "11.8.3.1", "Background"},  // 309
    {"vxk2.4.9", "11.9", "Reading and writing data"},  // 310
    {"vxk2.4.9.1", "11.9.1", "Purpose"},  // 311
    {"vxk2.4.9.1.1", "11.9.1.1", "Overview"},  // 312
    {"vxk2.4.9.2", "11.9.2", "Older versions"},  // 313
    {"vxk2.4.9.2.1", "11.9.2.1", "Background"},  // 314
    {"vxk2.4.10", "11.10", "Formulas and their order"},  // 315
    {"vxk2.4.10.1", "11.10.1", "Why this matters"},  // 316
    {"vxk2.4.10.1.1", "11.10.1.1", "Background"},  // 317
    {"vxk2.4.10.1.2", "11.10.1.2", "Further reading"},  // 318
    {"vxk2.4.10.2", "11.10.2", "Choosing suitable values"},  // 319
    {"vxk2.4.10.2.1", "11.10.2.1", "When to use this"},  // 320
    {"vxk2.4.10.3", "11.10.3", "What can go wrong"},  // 321
    {"vxk2.4.10.3.1", "11.10.3.1", "Introduction"},  // 322
    {"vxk2.4.10.4", "11.10.4", "See also"},  // 323
    {"vxk2.4.10.4.1", "11.10.4.1", "Purpose"},  // 324
    {"vxk2.4.11", "11.11", "Equations and their variables"},  // 325
    {"vxk2.4.11.1", "11.11.1", "Overview"},  // 326
    {"vxk2.4.11.1.1_2", "11.11.1.1", "When to use this"},  // 327
    {"vxk2.4.11.1.2", "11.11.1.2", "Hints"},  // 328
    {"vxk2.4.11.2", "11.11.2", "Examples"},  // 329
    {"vxk2.4.11.2.1", "11.11.2.1", "Introduction"},  // 330
    {"vxk2.4.11.2.2", "11.11.2.2", "Notes for experienced users"},  // 331
    {"vxk2.4.11.3", "11.11.3", "Summary"},  // 332
    {"vxk2.4.11.3.1", "11.11.3.1", "Purpose"},  // 333
    {"vxk2.4.12", "11.12", "Updates"},  // 334
    {"vxk2.4.12.1", "11.12.1", "Background"},  // 335
    {"vxk2.4.12.1.1", "11.12.1.1", "Introduction"},  // 336
    {"vxk2.4.12.2", "11.12.2", "Further reading"},  // 337
    {"vxk2.4.12.2.1", "11.12.2.1", "Purpose"},  // 338
    {"vxk2.4.12.2.2", "11.12.2.2", "Older versions"},  // 339
    {"integer.coefficients", "11.13", "Integer coefficients in formulas"},  // 340
    {"vxk2.4.13.1", "11.13.1", "When to use this"},  // 341
    {"vxk2.4.13.1.1", "11.13.1.1", "Purpose"},  // 342
    {"vxk2.4.13.1.2", "11.13.1.2", "Older versions"},  // 343
    {"vxk2.4.13.2", "11.13.2", "Hints"},  // 344
    {"vxk2.4.13.2.1", "11.13.2.1", "Why this matters"},  // 345
    {"vxk2.4.14", "11.14", "Complementarity semantics"},  // 346
    {"vxk2.4.14.1", "11.14.1", "Introduction"},  // 347
    {"vxk2.4.14.1.1", "11.14.1.1", "Why this matters"},  // 348
    {"vxk2.4.15", "11.15", "Semantics of post-simulation statements"},  // 349
    {"vxk2.4.15.1", "11.15.1", "Purpose"},  // 350
    {"vxk2.4.15.1.1", "11.15.1.1", "Overview"},  // 351
    {"vxk2.5", "12", "Linearized and levels equations"},  // 352
    {"vxk2.5.1", "12.1", "Linearized equations"},  // 353
    {"vxk2.5.1.1", "12.1.1", "Introduction"},  // 354
    {"vxk2.5.2", "12.2", "Levels equations"},  // 355
    {"vxk2.5.2.1_2", "12.2.1", "Purpose"},  // 356
    {"vxk2.5.2.2", "12.2.2", "Older versions"},  // 357
    {"vxk2.5.3", "12.3", "Mixed models"},  // 358
    {"vxk2.5.4", "12.4", "Percentage-change and change variables"},  // 359
    {"linearizing", "12.5", "Linearizing levels equations automatically"},  // 360
    {"vxk2.5.5.1", "12.5.1", "Background"},  // 361
    {"vxk2.5.5.1.1", "12.5.1.1", "Introduction"},  // 362
    {"vxk2.5.6", "12.6", "Homogeneity of equations"},  // 363
    {"vxk2.5.7", "12.7", "Choosing between the forms"},  // 364
    {"vxk2.5.8", "12.8", "Examples of equations"},  // 365
    {"vxk2.6", "13", "Writing ZEP files"},  // 366
    {"vxk2.6.1", "13.1", "Planning a model"},  // 367
    {"vxk2.6.1.1", "13.1.1", "Purpose"},  // 368
    {"layout-zep-file", "13.2", "Layout of a ZEP file"},  // 369
    {"vxk2.6.3", "13.3", "Labelling information"},  // 370
    {"vxk2.6.3.1", "13.3.1", "Overview"},  // 371
    {"vxk2.6.4", "13.4", "Naming conventions"},  // 372
    {"vxk2.6.5", "13.5", "Organising large models"},  // 373
    {"vxk2.6.5.1", "13.5.1", "When to use this"},  // 374
    {"vxk2.6.5.2", "13.5.2", "Hints"},  // 375
    {"vxk2.6.6", "13.6", "Keeping models and data consistent"},  // 376
    {"vxk2.8", "14", "Data manipulation with ZEP files"},  // 377
    {"vxk2.8.1", "14.1", "Programs that only manipulate data"},  // 378
    {"vxk2.8.1.1", "14.1.1", "Why this matters"},  // 379
    {"aggregating-data", "14.2", "Aggregating data"},  // 380
    {"vxk2.8.2.1", "14.2.1", "Overview"},  // 381
    {"vxk2.8.3", "14.3", "Disaggregating data"},  // 382
    {"vxk2.8.3.1", "14.3.1", "Background"},  // 383
    {"vxk2.8.3a", "14.4", "Balancing data"},  // 384
    {"vxk2.8.4.1", "14.4.1", "When to use this"},  // 385
    {"vxk2.8.5", "14.5", "Checking data"},  // 386
    {"vxk2.8.6", "14.6", "Writing reports from data"},  // 387
    {"vxk2.8.6.1", "14.6.1", "Purpose"},  // 388
    {"vxk2.9", "15", "Writing arrays with labels"},  // 389
    {"vxk2.9.1", "15.1", "Labelled output"},  // 390
    {"vxk2.9.1.1", "15.1.1", "Overview"},  // 391
    {"vxk2.9.1.2", "15.1.2", "Examples"},  // 392
    {"vxk2.9.1.3", "15.1.3", "Summary"},  // 393
    {"choosing.order", "15.2", "Choosing the order of dimensions"},  // 394
    {"vxk2.9.2.1", "15.2.1", "Background"},  // 395
    {"vxk2.9.2.1.1", "15.2.1.1", "Introduction"},  // 396
    {"vxk2.9.3", "15.3", "Labels from set information"},  // 397
    {"vxk2.9.4", "15.4", "Long names on output"},  // 398
    {"vxk2.9.4.1", "15.4.1", "Introduction"},  // 399
    {"vxk2.9.5", "15.5", "Examples of labelled output"},  // 400
    {"vxk2.7", "16", "Intertemporal models"},  // 401
    {"vxk2.7.1", "16.1", "Introduction to intertemporal models"},  // 402
    {"vxk2.7.1.1", "16.1.1", "Background"},  // 403
    {"vxk2.7.1.2", "16.1.2", "Further reading"},  // 404
    {"vxk2.7.2", "16.2", "Intertemporal sets"},  // 405
    {"vxk2.7.2.1", "16.2.1", "When to use this"},  // 406
    {"vxk2.7.2.2", "16.2.2", "Options"},  // 407
    {"vxk2.7.2.3", "16.2.3", "Hints"},  // 408
    {"intertemporal", "16.3", "Intertemporal data"},  // 409
    {"vxk2.7.3.1", "16.3.1", "Introduction"},  // 410
    {"vxk2.7.3.2", "16.3.2", "Messages"},  // 411
    {"vxk2.7.3.3_4", "16.3.3", "Notes for experienced users"},  // 412
    {"vxk2.7.4", "16.4", "Enhancements to semantics for intertemporal models"},  // 413
    {"vxk2.7.4.1", "16.4.1", "Purpose"},  // 414
    {"vxk2.7.4.2", "16.4.2", "Older versions"},  // 415
    {"vxk2.7.5", "16.5", "Examples of intertemporal models"},  // 416
    {"vxk2.10", "17", "Checking and debugging models"},  // 417
    {"vxk2.10.1", "17.1", "Finding errors in a ZEP file"},  // 418
    {"vxk2.10.2", "17.2", "Checking the data"},  // 419
    {"vxk2.10.2.1", "17.2.1", "Introduction"},  // 420
    {"vxk2.10.2.2", "17.2.2", "Notes for experienced users"},  // 421
    {"vxk2.10.3", "17.3", "Checking formulas"},  // 422
    {"vxk2.10.3.1", "17.3.1", "Purpose"},  // 423
    {"checking-equations", "17.4", "Checking equations"},  // 424
    {"vxk2.10.5", "17.5", "Using DISPLAY statements"},  // 425
    {"vxk2.10.6", "17.6", "Using ASSERTION statements"},  // 426
    {"vxk2.10.7", "17.7", "Testing a model with small data"},  // 427
    {"vxk2.11", "18", "Good practice in modelling"},  // 428
    {"vxk2.11.1", "18.1", "Keeping a record of changes"},  // 429
    {"vxk2.11.2", "18.2", "Documenting a model"},  // 430
    {"testing-every", "18.3", "Testing after every change"},  // 431
    {"vxk2.11.4", "18.4", "Sharing models with others"},  // 432
    {"vxk3.1", "19", "Running programs"},  // 433
    {"vxk3.1.1", "19.1", "Ways of running a program"},  // 434
    {"vxk3.1.2", "19.2", "Input from the terminal"},  // 435
    {"vxk3.1.3", "19.3", "Input from a Command file"},  // 436
    {"vxk3.2", "20", "Command (CMF) files"},  // 437
    {"command.file", "20.1", "What a Command file contains"},  // 438
    {"vxk3.2.1.1", "20.1.1", "Why this matters"},  // 439
    {"vxk3.2.1.2", "20.1.2", "See also"},  // 440
    {"vxk3.2.2", "20.2", "Naming the Command file"},  // 441
    {"vxk3.2.2.1_2", "20.2.1", "Overview"},  // 442
    {"vxk3.2.2.2", "20.2.2", "Summary"},  // 443
    {"vxk3.2.3", "20.3", "Statements for files"},  // 444
    {"vxk3.2.3.1", "20.3.1", "Background"},  // 445
    {"vxk3.2.4", "20.4", "Statements for the closure"},  // 446
    {"vxk3.2.4.1", "20.4.1", "When to use this"},  // 447
    {"vxk3.2.5", "20.5", "Statements for shocks"},  // 448
    {"vxk3.2.5.1", "20.5.1", "Introduction"},  // 449
    {"vxk3.2.6", "20.6", "Statements for the solution method"},  // 450
    {"vxk3.2.7", "20.7", "General points about command file statements"},  // 451
    {"vxk3.2.8", "20.8", "Comments in Command files"},  // 452
    {"cmfparm", "20.9", "Replaceable parameters in CMF files"},  // 453
    {"newcmf", "20.9.1", "The newcmf= option"},  // 454
    {"vxk3.2.9.2", "20.9.2", "Further reading"},  // 455
    {"files", "21", "Files and file names"},  // 456
    {"vxk3.3.1", "21.1", "Logical and actual file names"},  // 457
    {"vxk3.3.2", "21.2", "File names in Command files"},  // 458
    {"vxk3.3.2.1", "21.2.1", "Background"},  // 459
    {"vxk3.3.3", "21.3", "Default file names"},  // 460
    {"vxk3.3.4", "21.4", "File names with blanks or special characters"},  // 461
    {"vxk3.3.4.1", "21.4.1", "Introduction"},  // 462
    {"vxk3.3.4.2", "21.4.2", "Notes for experienced users"},  // 463
    {"vxk3.3.5", "21.5", "Directories and paths"},  // 464
    {"vxk3.3.5.1", "21.5.1", "Purpose"},  // 465
    {"data-files", "22", "Data files"},  // 466
    {"vxk3.4.1", "22.1", "Kinds of data files"},  // 467
    {"vxk3.4.1.1", "22.1.1", "Background"},  // 468
    {"vxk3.4.1.2", "22.1.2", "Further reading"},  // 469
    {"vxk3.4.2", "22.2", "Reading data from Header Array files"},  // 470
    {"vxk3.4.2.1", "22.2.1", "When to use this"},  // 471
    {"vxk3.4.3", "22.3", "Reading data from text files"},  // 472
    {"vxk3.4.3.1_2", "22.3.1", "Introduction"},  // 473
    {"vxk3.4.3.1.1", "22.3.1.1", "Why this matters"},  // 474
    {"vxk3.4.4", "22.4", "Checking set and element information when reading data"},  // 475
    {"vxk3.4.4.1", "22.4.1", "Purpose"},  // 476
    {"vxk3.4.5", "22.5", "Reading part of an array"},  // 477
    {"vxk3.4.5.1", "22.5.1", "Why this matters"},  // 478
    {"vxk3.4.5.1.1", "22.5.1.1", "Background"},  // 479
    {"vxk3.4.5.2", "22.5.2", "See also"},  // 480
    {"vxk3.4.6", "22.6", "Writing data"},  // 481
    {"vxk3.4.7", "22.7", "Updated data files"},  // 482
    {"vxk3.4.7.1", "22.7.1", "Background"},  // 483
    {"data.files", "22.8", "Data files with the same name"},  // 484
    {"vxk3.4.9", "22.9", "Files read by several statements"},  // 485
    {"vxk3.4.9.1", "22.9.1", "Introduction"},  // 486
    {"vxk3.4.10", "22.10", "Converting old data files written by the earlier versions of a program"},  // 487
    {"vxk3.4.10.1", "22.10.1", "Purpose"},  // 488
    {"vxk3.5", "23", "Text files and Display files"},  // 489
    {"vxk3.5.textfile", "23.1", "Text data files"},  // 490
    {"vxk3.5.2", "23.2", "Display files"},  // 491
    {"vxk3.5.2.1", "23.2.1", "Introduction"},  // 492
    {"vxk3.5.3", "23.3", "Reading from text files"},  // 493
    {"vxk3.5.3.1", "23.3.1", "Purpose"},  // 494
    {"vxk3.5.3.1.1", "23.3.1.1", "Overview"},  // 495
    {"vxk3.5.3.2", "23.3.2", "Older versions"},  // 496
    {"vxk3.5.3.2.1", "23.3.2.1", "Background"},  // 497
    {"writing.text", "23.4", "Writing to text files"},  // 498
    {"vxk3.5.4.1", "23.4.1", "Why this matters"},  // 499
    {"vxk3.5.5", "23.5", "Display file options"},  // 500
    {"vxk3.5.5.1", "23.5.1", "Overview"},  // 501
    {"vxk3.5.6", "23.6", "Page width and page length"},  // 502
    {"vxk3.5.6.1_2", "23.6.1", "Background"},  // 503
    {"vxk3.5.6.1.1", "23.6.1.1", "Introduction"},  // 504
    {"vxk3.5.6.2", "23.6.2", "Further reading"},  // 505
    {"vxk3.5.7", "23.7", "Real numbers in text files"},  // 506
    {"vxk3.5.8", "23.8", "Integers in text files"},  // 507
    {"vxk3.5.9", "23.9", "Character data in text files"},  // 508
    {"vxk3.5.10", "23.10", "Mixing text and Header Array files"},  // 509
    {"closures", "24", "Closures and shocks"},  // 510
    {"vxk3.8.1", "24.1", "The closure"},  // 511
    {"vxk3.8.2", "24.2", "Specifying the closure"},  // 512
    {"vxk3.8.3", "24.3", "Shocks"},  // 513
    {"vxk3.8.4", "24.4", "Reading shocks from files"},  // 514
    {"vxk3.8.4.1", "24.4.1", "Overview"},  // 515
    {"vxk3.8.4.2", "24.4.2", "Examples"},  // 516
    {"vxk3.8.4.3", "24.4.3", "Summary"},  // 517
    {"vxk3.6", "25", "Actions"},  // 518
    {"vxk3.6.1", "25.1", "Possible actions in KORTIX and ZEPLA-generated programs"},  // 519
    {"vxk3.6.1.1", "25.1.1", "Purpose"},  // 520
    {"vxk3.6.1.1.1", "25.1.1.1", "Overview"},  // 521
    {"vxk3.6.1.2", "25.1.2", "Older versions"},  // 522
    {"choosing-actions", "25.2", "Choosing the actions"},  // 523
    {"vxk3.6.2.1", "25.2.1", "Why this matters"},  // 524
    {"vxk3.6.3", "25.3", "Checking the data only"},  // 525
    {"vxk3.6.3.1", "25.3.1", "Overview"},  // 526
    {"vxk3.6.3.1.1", "25.3.1.1", "When to use this"},  // 527
    {"vxk3.6.3.2", "25.3.2", "Summary"},  // 528
    {"vxk3.6.4", "25.4", "Carrying out the formulas"},  // 529
    {"vxk3.6.4.1", "25.4.1", "Background"},  // 530
    {"vxk3.6.4.1.1", "25.4.1.1", "Introduction"},  // 531
    {"vxk3.6.4.2_3", "25.4.2", "Further reading"},  // 532
    {"vxk3.6.5", "25.5", "Writing updated data"},  // 533
    {"vxk3.6.5.1", "25.5.1", "When to use this"},  // 534
    {"vxk3.6.5.2", "25.5.2", "Options"},  // 535
    {"vxk3.6.5.3", "25.5.3", "Hints"},  // 536
    {"vxk3.6.5.3.1", "25.5.3.1", "Overview"},  // 537
    {"vxk3.6.6", "25.6", "Writing the Equations file"},  // 538
    {"vxk3.6.6.1", "25.6.1", "Introduction"},  // 539
    {"vxk3.6.6.1.1", "25.6.1.1", "Why this matters"},  // 540
    {"vxk3.6.6.2", "25.6.2", "Messages"},  // 541
    {"vxk3.6.6.2.1", "25.6.2.1", "Overview"},  // 542
    {"vxk3.6.6.3", "25.6.3", "Notes for experienced users"},  // 543
    {"vxk3.6.7", "25.7", "Simulating"},  // 544
    {"vxk3.6.7.1", "25.7.1", "Purpose"},  // 545
    {"vxk3.6.7.1.1", "25.7.1.1", "Overview"},  // 546
    {"vxk3.6.7.1.2", "25.7.1.2", "Summary"},  // 547
    {"vxk3.6.7.2", "25.7.2", "What the program checks"},  // 548
    {"vxk3.6.7.3", "25.7.3", "Older versions"},  // 549
    {"vxk3.6.8", "25.8", "Actions in the options screen"},  // 550
    {"actions-effect", "25.9", "Actions and their effect on memory"},  // 551
    {"vxk3.6.9.1", "25.9.1", "Overview"},  // 552
    {"vxk3.7", "26", "Multi-step solution methods"},  // 553
    {"vxk3.7.1", "26.1", "Euler's method and its relatives"},  // 554
    {"vxk3.7.1.1", "26.1.1", "Why this matters"},  // 555
    {"vxk3.7.1.1.1", "26.1.1.1", "Background"},  // 556
    {"vxk3.7.1.2", "26.1.2", "See also"},  // 557
    {"vxk3.7.2", "26.2", "Extrapolation"},  // 558
    {"vxk3.7.2.1", "26.2.1", "How extrapolation works"},  // 559
    {"extrapolation-report", "26.2.2", "Extrapolation accuracy summaries"},  // 560
    {"vxk3.7.2.2.1_2", "26.2.2.1", "Introduction"},  // 561
    {"vxk3.7.2.3", "26.2.3", "Extrapolation accuracy files"},  // 562
    {"vxk3.7.2.5", "26.2.4", "Accuracy of variables"},  // 563
    {"accuracy.updated", "26.2.5", "Accuracy of updated data"},  // 564
    {"vxk3.7.2.5.1", "26.2.5.1", "Overview"},  // 565
    {"vxk3.7.2.4", "26.2.6", "Command file statements affecting extrapolation accuracy reports"},  // 566
    {"vxk3.7.3", "26.3", "Splitting a simulation into several subintervals"},  // 567
    {"vxk3.7.3.1", "26.3.1", "Background"},  // 568
    {"vxk3.7.3.2", "26.3.2", "Further reading"},  // 569
    {"vxk3.7.4", "26.4", "Automatic accuracy"},  // 570
    {"vxk3.7.4.1", "26.4.1", "When to use this"},  // 571
    {"vxk3.7.4.2", "26.4.2", "Options"},  // 572
    {"vxk3.7.4.2.1", "26.4.2.1", "Why this matters"},  // 573
    {"vxk3.7.4.3", "26.4.3", "Limitations"},  // 574
    {"vxk3.7.4.4", "26.4.4", "Hints"},  // 575
    {"vxk3.7.5", "26.5", "Newton's method for levels models"},  // 576
    {"vxk3.7.5.1", "26.5.1", "Introduction"},  // 577
    {"vxk3.7.5.1.1", "26.5.1.1", "Why this matters"},  // 578
    {"vxk3.7.5.2", "26.5.2", "Messages"},  // 579
    {"vxk3.7.5.2.1", "26.5.2.1", "Overview"},  // 580
    {"vxk3.7.5.2.2", "26.5.2.2", "Summary"},  // 581
    {"vxk3.7.5.3", "26.5.3", "Notes for experienced users"},  // 582
    {"vxk3.7.5.3.1", "26.5.3.1", "Background"},  // 583
    {"vxk3.7.5.3.2", "26.5.3.2", "Further reading"},  // 584
    {"vxk3.7.6", "26.6", "Choosing the number of steps"},  // 585
    {"vxk3.7.6.1", "26.6.1", "Purpose"},  // 586
    {"vxk3.7.6.1.1", "26.6.1.1", "Overview"},  // 587
    {"vxk3.7.6.2", "26.6.2", "What the program checks"},  // 588
    {"vxk3.7.6.2.1", "26.6.2.1", "Background"},  // 589
    {"vxk3.7.6.3", "26.6.3", "Older versions"},  // 590
    {"vxk3.7.6.3.1", "26.6.3.1", "When to use this"},  // 591
    {"vxk3.7.7", "26.7", "Solutions and data after each multi-step calculation"},  // 592
    {"vxk3.7.7.1", "26.7.1", "Saving solutions or updated data after each multi-step calculation"},  // 593
    {"vxk3.7.7.2_3", "26.7.2", "See also"},  // 594
    {"vxk3.7.8", "26.8", "Combining methods"},  // 595
    {"vxk3.7.8.1", "26.8.1", "Overview"},  // 596
    {"vxk3.7.9", "26.9", "Examples of multi-step methods"},  // 597
    {"vxk3.9", "27", "Subtotals"},  // 598
    {"subtotals", "27.1", "What subtotals show"},  // 599
    {"vxk3.9.1.1", "27.1.1", "Overview"},  // 600
    {"vxk3.9.2", "27.2", "Subtotal statements"},  // 601
    {"vxk3.9.2.1", "27.2.1", "Background"},  // 602
    {"vxk3.9.2.2", "27.2.2", "Further reading"},  // 603
    {"vxk3.9.3", "27.3", "Subtotals and accuracy"},  // 604
    {"vxk3.9.4", "27.4", "Subtotals with several subintervals"},  // 605
    {"vxk3.9.5", "27.5", "Reporting subtotals"},  // 606
    {"vxk3.9.5.1", "27.5.1", "Purpose"},  // 607
    {"vxk3.9.5.1.1", "27.5.1.1", "Overview"},  // 608
    {"vxk3.9.6", "27.6", "Limits on subtotals"},  // 609
    {"examples-subtotals", "27.7", "Examples of subtotals"},  // 610
    {"vxk3.10", "28", "Solution files"},  // 611
    {"vxk3.10.1", "28.1", "Contents of a Solution file"},  // 612
    {"vxk3.10.1.1", "28.1.1", "Background"},  // 613
    {"vxk3.10.2", "28.2", "Levels results on the Solution file"},  // 614
    {"vxk3.10.2.1", "28.2.1", "When to use this"},  // 615
    {"vxk3.10.2.1.1", "28.2.1.1", "Purpose"},  // 616
    {"vxk3.10.2.2", "28.2.2", "Hints"},  // 617
    {"vxk3.10.3", "28.3", "Naming the Solution file"},  // 618
    {"vxk3.10.4", "28.4", "Reading Solution files"},  // 619
    {"vxk3.10.5", "28.5", "Solution files from older versions"},  // 620
    {"updated-data", "29", "Updated data files"},  // 621
    {"vxk3.11.1_2", "29.1", "Which data are updated"},  // 622
    {"vxk3.11.2", "29.2", "Update statements"},  // 623
    {"vxk3.11.2.1", "29.2.1", "Introduction"},  // 624
    {"vxk3.11.3", "29.3", "Updated data for each step"},  // 625
    {"vxk3.11.3.1", "29.3.1", "Purpose"},  // 626
    {"vxk3.11.3.2", "29.3.2", "Older versions"},  // 627
    {"vxk3.11.4", "29.4", "Checking updated data"},  // 628
    {"vxk3.11.4.1", "29.4.1", "Why this matters"},  // 629
    {"vxk3.12", "30", "Solving the linear equations"},  // 630
    {"vxk3.12.1", "30.1", "How VORANEX programs solve linear equations"},  // 631
    {"vxk3.12.1.1", "30.1.1", "The LU decomposition"},  // 632
    {"iterative.refinement", "30.1.2", "Iterative refinement"},  // 633
    {"vxk9.7.6", "30.1.3", "Accuracy warnings from iterative refinement"},  // 634
    {"vxk3.12.1.4", "30.1.4", "Notes for experienced users"},  // 635
    {"vxk3.12.2", "30.2", "Gragg's method and the midpoint method"},  // 636
    {"vxk3.12.3", "30.3", "Reusing pivots"},  // 637
    {"vxk3.12.5", "30.4", "Ignoring/keeping zero coefficients"},  // 638
    {"vxk3.12.4.1", "30.4.1", "Overview"},  // 639
    {"vxk3.12.6", "30.5", "Condensing the system"},  // 640
    {"vxk3.12.5.1", "30.5.1", "Background"},  // 641
    {"vxk3.12.5.1.1", "30.5.1.1", "Introduction"},  // 642
    {"vxk3.12.7", "30.6", "Accuracy of the solution"},  // 643
    {"vxk3.12.6.1", "30.6.1", "Warnings about equations not being satisfied very accurately"},  // 644
    {"vxk3.12.6.1.1", "30.6.1.1", "Purpose"},  // 645
    {"vxk3.12.8", "30.7", "Choosing the sparse solver"},  // 646
    {"vxk3.12.7.1", "30.7.1", "Introduction"},  // 647
    {"vxk3.12.9", "30.8", "Solving very large systems"},  // 648
    {"vxk3.12.8.1", "30.8.1", "Purpose"},  // 649
    {"vxk3.12.10", "30.9", "Timing of the solve"},  // 650
    {"vxk3.19", "31", "Post-simulation processing"},  // 651
    {"happens", "31.1", "What happens after a simulation"},  // 652
    {"vxk3.19.1.1", "31.1.1", "Purpose"},  // 653
    {"vxk3.19.2", "31.2", "Post-simulation statements"},  // 654
    {"vxk3.19.3", "31.3", "Post-simulation sets and subsets"},  // 655
    {"vxk3.19.3a", "31.4", "Writing results in levels"},  // 656
    {"vxk3.19.5", "31.5", "Post-simulation formulas"},  // 657
    {"vxk3.19.6", "31.6", "Post-simulation data files"},  // 658
    {"vxk3.19.6.1", "31.6.1", "Introduction"},  // 659
    {"vxk3.19.7", "31.7", "Restrictions on post-simulation statements"},  // 660
    {"examples-post", "31.8", "Examples of post-simulation processing"},  // 661
    {"vxk3.19.8.1", "31.8.1", "Why this matters"},  // 662
    {"vxk3.19.8.2", "31.8.2", "See also"},  // 663
    {"vxk3.13", "32", "Memory management"},  // 664
    {"vxk3.13.1", "32.1", "How memory is allocated"},  // 665
    {"vxk3.13.1.1", "32.1.1", "Why this matters"},  // 666
    {"vxk3.13.1.1.1", "32.1.1.1", "Background"},  // 667
    {"vxk3.13.2", "32.2", "Memory for coefficients"},  // 668
    {"vxk3.13.3", "32.3", "MMNZ: Allocating memory for the LU decomposition"},  // 669
    {"vxk3.13.3.1", "32.3.1", "Background"},  // 670
    {"vxk3.13.4", "32.4", "Reporting memory use"},  // 671
    {"vxk3.13.4.1", "32.4.1", "When to use this"},  // 672
    {"vxk3.14", "33", "Options for KORTIX and ZEPLA-generated programs"},  // 673
    {"vxk3.14.1", "33.1", "The options screen"},  // 674
    {"vxk3.14.2", "33.2", "Options affecting extrapolation accuracy summaries and files"},  // 675
    {"vxk3.14.3", "33.3", "Options affecting the output"},  // 676
    {"vxk3.14.4", "33.4", "Options affecting the actions carried out"},  // 677
    {"vxk3.14.4.1", "33.4.1", "Introduction"},  // 678
    {"options-affecting", "33.5", "Options affecting the solution method"},  // 679
    {"vxk3.14.5.1", "33.5.1", "Purpose"},  // 680
    {"vxk3.14.6", "33.6", "Options for checking data"},  // 681
    {"vxk3.15", "34", "Singular matrices and arithmetic errors"},  // 682
    {"vxk3.15.1", "34.1", "Singular matrices"},  // 683
    {"vxk3.15.1.1", "34.1.1", "Background"},  // 684
    {"vxk3.15.2", "34.2", "Structurally singular matrices"},  // 685
    {"vxk3.15.2.1", "34.2.1", "When to use this"},  // 686
    {"vxk9.7.4", "34.3", "Reporting arithmetic errors"},  // 687
    {"vxk3.15.4", "34.4", "Arithmetic problems in formulas"},  // 688
    {"vxk3.15.5", "34.5", "Zero divides"},  // 689
    {"vxk3.15.integer", "34.6", "Integer overflow"},  // 690
    {"vxk3.18", "35", "Summary of command file statements"},  // 691
    {"statements.files", "35.1", "Statements for files"},  // 692
    {"vxk3.18.1.1", "35.1.1", "When to use this"},  // 693
    {"vxk3.18.1.2", "35.1.2", "Hints"},  // 694
    {"vxk3.18.2", "35.2", "Statements for the closure and shocks"},  // 695
    {"vxk3.18.2.1", "35.2.1", "Introduction"},  // 696
    {"vxk3.18.2.1.1", "35.2.1.1", "Why this matters"},  // 697
    {"vxk3.18.2.1.2", "35.2.1.2", "See also"},  // 698
    {"vxk3.18.2.2", "35.2.2", "Notes for experienced users"},  // 699
    {"vxk3.18.2.2.1", "35.2.2.1", "Overview"},  // 700
    {"vxk3.18.3", "35.3", "Statements for the solution method"},  // 701
    {"vxk3.18.3.1", "35.3.1", "Purpose"},  // 702
    {"vxk3.18.3.2", "35.3.2", "Older versions"},  // 703
    {"vxk3.18.4", "35.4", "Statements for output"},  // 704
    {"vxk3.18.4.1", "35.4.1", "Why this matters"},  // 705
    {"vxk3.18.4.1.1", "35.4.1.1", "Background"},  // 706
    {"vxk3.18.4.2", "35.4.2", "See also"},  // 707
    {"vxk3.18.5", "35.5", "Statements for checking"},  // 708
    {"vxk3.18.5.1", "35.5.1", "Overview"},  // 709
    {"vxk3.18.5.1.1", "35.5.1.1", "When to use this"},  // 710
    {"vxk3.18.5.2", "35.5.2", "Summary"},  // 711
    {"vxk3.18.5.2.1", "35.5.2.1", "Introduction"},  // 712
    {"vxk3.18.6", "35.6", "Extra statements: files, sets, subsets, writes, displays and transfers"},  // 713
    {"vxk3.18.6.1", "35.6.1", "Background"},  // 714
    {"vxk3.18.7", "35.7", "Other statements"},  // 715
    {"vxk3.18.7.1", "35.7.1", "When to use this"},  // 716
    {"vxk3.18.7.2", "35.7.2", "Hints"},  // 717
    {"header", "36", "Header Array files"},  // 718
    {"vxk4.1.1_2", "36.1", "What a Header Array file holds"},  // 719
    {"vxk4.1.1.1", "36.1.1", "Introduction"},  // 720
    {"vxk4.1.1.1.1", "36.1.1.1", "Why this matters"},  // 721
    {"vxk4.1.1.2", "36.1.2", "Notes for experienced users"},  // 722
    {"vxk4.1.2", "36.2", "Headers and long names"},  // 723
    {"vxk4.1.2.1", "36.2.1", "Purpose"},  // 724
    {"vxk4.1.2.1.1", "36.2.1.1", "Overview"},  // 725
    {"vxk4.1.2.1.2", "36.2.1.2", "Summary"},  // 726
    {"vxk4.1.2.2", "36.2.2", "Older versions"},  // 727
    {"vxk4.1.3", "36.3", "Types of arrays"},  // 728
    {"vxk4.1.3.1", "36.3.1", "Why this matters"},  // 729
    {"vxk4.1.3.2", "36.3.2", "See also"},  // 730
    {"vxk4.1.3.2.1", "36.3.2.1", "When to use this"},  // 731
    {"vxk4.1.4", "36.4", "Storage of arrays"},  // 732
    {"vxk4.1.4.1", "36.4.1", "Overview"},  // 733
    {"vxk4.1.5", "36.5", "Set and element information"},  // 734
    {"vxk4.1.5.1", "36.5.1", "Background"},  // 735
    {"vxk4.1.5.2", "36.5.2", "Semantics"},  // 736
    {"vxk4.1.5.3", "36.5.3", "Further reading"},  // 737
    {"vxk4.1.6", "36.6", "Version 1 and version 2 header descriptions"},  // 738
    {"vxk4.1.6.1", "36.6.1", "When to use this"},  // 739
    {"sparse-storage", "36.7", "Sparse storage"},  // 740
    {"vxk4.1.8", "36.8", "Portability of Header Array files"},  // 741
    {"vxk4.1.8.1", "36.8.1", "Purpose"},  // 742
    {"vxk4.2", "37", "Viewing and editing Header Array files"},  // 743
    {"vxk4.2.1", "37.1", "Viewing arrays"},  // 744
    {"vxk4.2.1.1", "37.1.1", "Purpose"},  // 745
    {"vxk4.2.2", "37.2", "Editing arrays"},  // 746
    {"vxk4.2.2.1_2", "37.2.1", "Why this matters"},  // 747
    {"vxk4.2.2.2", "37.2.2", "Choosing suitable values"},  // 748
    {"vxk4.2.2.3", "37.2.3", "See also"},  // 749
    {"vxk4.2.3", "37.3", "Copying headers between files"},  // 750
    {"vxk4.2.3.1", "37.3.1", "Overview"},  // 751
    {"vxk4.2.3.1.1", "37.3.1.1", "When to use this"},  // 752
    {"vxk4.2.4", "37.4", "Comparing two files"},  // 753
    {"vxk4.2.4.1", "37.4.1", "Background"},  // 754
    {"deleting-headers", "37.5", "Deleting headers"},  // 755
    {"vxk4.2.5.1", "37.5.1", "When to use this"},  // 756
    {"vxk4.2.6", "37.6", "Renaming headers"},  // 757
    {"vxk4.2.6.1", "37.6.1", "Introduction"},  // 758
    {"vxk4.2.6.1.1", "37.6.1.1", "Why this matters"},  // 759
    {"vxk4.2.6.1.2", "37.6.1.2", "See also"},  // 760
    {"vxk4.2.7", "37.7", "Header Array files as text"},  // 761
    {"vxk4.2.7.1", "37.7.1", "Purpose"},  // 762
    {"vxk4.2.8", "37.8", "Checking a file"},  // 763
    {"vxk4.2.8.1", "37.8.1", "Why this matters"},  // 764
    {"vxk4.2.8.2", "37.8.2", "See also"},  // 765
    {"vxk4.6", "38", "Syntax of VORANEX text data files"},  // 766
    {"vxk4.6.1", "38.1", "General form of a text data file"},  // 767
    {"vxk4.6.1.1", "38.1.1", "Why this matters"},  // 768
    {"vxk4.6.1.1.1", "38.1.1.1", "Background"},  // 769
    {"vxk4.6.2", "38.2", "The header line of an array"},  // 770
    {"vxk4.6.2.1", "38.2.1", "Overview"},  // 771
    {"vxk4.6.2.1.1", "38.2.1.1", "When to use this"},  // 772
    {"vxk4.6.2.2", "38.2.2", "Summary"},  // 773
    {"real.integer", "38.3", "Real and integer arrays"},  // 774
    {"vxk4.6.3.1", "38.3.1", "Background"},  // 775
    {"vxk4.6.3.2_3", "38.3.2", "Semantics"},  // 776
    {"vxk4.6.3.2.1", "38.3.2.1", "Purpose"},  // 777
    {"vxk4.6.3.3", "38.3.3", "An example"},  // 778
    {"vxk4.6.3.3.1", "38.3.3.1", "Why this matters"},  // 779
    {"vxk4.6.3.4", "38.3.4", "Further reading"},  // 780
    {"vxk4.6.4", "38.4", "Character arrays"},  // 781
    {"vxk4.6.4.1", "38.4.1", "When to use this"},  // 782
    {"vxk4.6.5", "38.5", "Set and element information in text files"},  // 783
    {"vxk4.6.5.1", "38.5.1", "Introduction"},  // 784
    {"vxk4.6.6", "38.6", "Comments in text data files"},  // 785
    {"vxk4.6.6.1", "38.6.1", "Purpose"},  // 786
    {"vxk4.6.7", "38.7", "Arrays with several dimensions"},  // 787
    {"vxk4.6.7.1", "38.7.1", "Why this matters"},  // 788
    {"vxk4.6.7.1.1", "38.7.1.1", "Background"},  // 789
    {"vxk4.6.8", "38.8", "Examples of text data files"},  // 790
    {"vxk4.3", "39", "Converting between file formats"},  // 791
    {"text", "39.1", "Text to Header Array"},  // 792
    {"vxk4.3.1.1", "39.1.1", "Overview"},  // 793
    {"vxk4.3.1.1.1", "39.1.1.1", "When to use this"},  // 794
    {"vxk4.3.2", "39.2", "Header Array to text"},  // 795
    {"vxk4.3.2.1", "39.2.1", "Background"},  // 796
    {"vxk4.3.3", "39.3", "Spreadsheet files"},  // 797
    {"vxk4.3.4", "39.4", "Comma-separated files"},  // 798
    {"vxk4.3.4.1", "39.4.1", "Introduction"},  // 799
    {"vxk4.3.5", "39.5", "Converting old files"},  // 800
    {"vxk4.3.5.1", "39.5.1", "Purpose"},  // 801
    {"vxk4.3.6", "39.6", "Converting very large files"},  // 802
    {"vxk4.3.7", "39.7", "Checking converted files"},  // 803
    {"labelled-output", "40", "Labelled output and print files"},  // 804
    {"vxk4.4.1", "40.1", "Print files"},  // 805
    {"vxk4.4.1.1", "40.1.1", "Background"},  // 806
    {"vxk4.4.2", "40.2", "Labelled tables"},  // 807
    {"vxk4.4.2.1", "40.2.1", "When to use this"},  // 808
    {"vxk4.4.2.1.1", "40.2.1.1", "Purpose"},  // 809
    {"vxk4.4.2.1.2", "40.2.1.2", "Older versions"},  // 810
    {"vxk4.4.2.2", "40.2.2", "Options"},  // 811
    {"vxk4.4.2.2.1", "40.2.2.1", "Why this matters"},  // 812
    {"vxk4.4.2.3", "40.2.3", "Hints"},  // 813
    {"vxk4.4.3", "40.3", "Column widths"},  // 814
    {"vxk4.4.3.1", "40.3.1", "Introduction"},  // 815
    {"vxk4.4.3.2", "40.3.2", "Notes for experienced users"},  // 816
    {"vxk4.4.4", "40.4", "Decimal places"},  // 817
    {"vxk4.4.4.1", "40.4.1", "Purpose"},  // 818
    {"vxk4.4.5", "40.5", "Page headings"},  // 819
    {"vxk4.4.5.1", "40.5.1", "Why this matters"},  // 820
    {"vxk4.4.5.1.1", "40.5.1.1", "Background"},  // 821
    {"arrays-many", "40.6", "Arrays with many dimensions"},  // 822
    {"vxk4.4.6.1", "40.6.1", "Overview"},  // 823
    {"vxk4.4.6.1.1", "40.6.1.1", "When to use this"},  // 824
    {"vxk4.4.6.2", "40.6.2", "Summary"},  // 825
    {"vxk4.4.7", "40.7", "Paged matrix output"},  // 826
    {"vxk4.4.7.1", "40.7.1", "Background"},  // 827
    {"vxk4.4.7.2", "40.7.2", "Semantics"},  // 828
    {"vxk4.4.7.3", "40.7.3", "Further reading"},  // 829
    {"vxk4.4.8", "40.8", "Options of print files"},  // 830
    {"vxk4.4.8.1", "40.8.1", "When to use this"},  // 831
    {"vxk4.4.8.1.1_2", "40.8.1.1", "Purpose"},  // 832
    {"vxk4.4.8.2", "40.8.2", "Options"},  // 833
    {"vxk4.4.8.2.1", "40.8.2.1", "Why this matters"},  // 834
    {"vxk4.4.8.3", "40.8.3", "Hints"},  // 835
    {"vxk4.4.9", "40.9", "Printing integers"},  // 836
    {"vxk4.4.10", "40.10", "Printing character arrays"},  // 837
    {"vxk4.4.11", "40.11", "Wide pages"},  // 838
    {"vxk4.4.11.1", "40.11.1", "Why this matters"},  // 839
    {"vxk4.4.11.2", "40.11.2", "See also"},  // 840
    {"vxk4.4.12", "40.12", "Examples of print files"},  // 841
    {"vxk4.4.12.1", "40.12.1", "Overview"},  // 842
    {"display.files", "41", "Display files"},  // 843
    {"vxk4.5.1", "41.1", "What a Display file shows"},  // 844
    {"vxk4.5.1.1", "41.1.1", "When to use this"},  // 845
    {"vxk4.5.1.2", "41.1.2", "Hints"},  // 846
    {"vxk4.5.2", "41.2", "DISPLAY statements"},  // 847
    {"vxk4.5.2.1", "41.2.1", "Introduction"},  // 848
    {"vxk4.5.2.1.1", "41.2.1.1", "Why this matters"},  // 849
    {"vxk4.5.2.1.2", "41.2.1.2", "See also"},  // 850
    {"vxk4.5.3", "41.3", "Displays in the preliminary pass"},  // 851
    {"vxk4.5.3.1", "41.3.1", "Purpose"},  // 852
    {"vxk4.5.4", "41.4", "Display file options"},  // 853
    {"vxk4.5.4.1", "41.4.1", "Why this matters"},  // 854
    {"vxk4.5.4.1.1", "41.4.1.1", "Background"},  // 855
    {"vxk4.5.4.1.2", "41.4.1.2", "Further reading"},  // 856
    {"vxk4.5.4.2", "41.4.2", "See also"},  // 857
    {"vxk4.5.5", "41.5", "Row and column order"},  // 858
    {"vxk4.5.5.1", "41.5.1", "Overview"},  // 859
    {"vxk4.5.5a", "41.6", "Decimal places in displays"},  // 860
    {"vxk4.5.6.1", "41.6.1", "Background"},  // 861
    {"vxk4.5.6.2", "41.6.2", "Semantics"},  // 862
    {"vxk4.5.6.3", "41.6.3", "Further reading"},  // 863
    {"displays", "41.7", "Displays of subsets"},  // 864
    {"vxk4.5.7.1", "41.7.1", "When to use this"},  // 865
    {"vxk4.5.7.1.1", "41.7.1.1", "Purpose"},  // 866
    {"vxk4.5.8", "41.8", "Displays of integer coefficients"},  // 867
    {"vxk4.5.9", "41.9", "Displays of sets"},  // 868
    {"vxk4.5.10", "41.10", "Examples of displays"},  // 869
    {"vxk4.5.10.1", "41.10.1", "Why this matters"},  // 870
    {"vxk4.7", "42", "Set and element information on files"},  // 871
    {"vxk4.7.1", "42.1", "Set information on Header Array files"},  // 872
    {"vxk4.7.1.1", "42.1.1", "Introduction"},  // 873
    {"vxk4.7.1.2", "42.1.2", "Notes for experienced users"},  // 874
    {"vxk4.7.2", "42.2", "Element names on files"},  // 875
    {"vxk4.7.2.1", "42.2.1", "Purpose"},  // 876
    {"checking-set-element", "42.3", "Checking set and element information when reading data from text files"},  // 877
    {"vxk4.7.3.1", "42.3.1", "Why this matters"},  // 878
    {"vxk4.7.4", "42.4", "Writing set information"},  // 879
    {"vxk4.7.4.1", "42.4.1", "Overview"},  // 880
    {"vxk4.7.4.2", "42.4.2", "Summary"},  // 881
    {"vxk4.7.5", "42.5", "Sets of numbered elements on files"},  // 882
    {"vxk4.7.5.1", "42.5.1", "Background"},  // 883
    {"vxk4.7.6", "42.6", "Element names that are too long"},  // 884
    {"vxk4.7.6.1", "42.6.1", "When to use this"},  // 885
    {"vxk4.7.6.1.1", "42.6.1.1", "Purpose"},  // 886
    {"vxk4.7.7", "42.7", "Set information in text files"},  // 887
    {"vxk4.8", "43", "Long names and header names"},  // 888
    {"header-names", "43.1", "Header names"},  // 889
    {"vxk4.8.2", "43.2", "Long names"},  // 890
    {"vxk4.8.2.1", "43.2.1", "Why this matters"},  // 891
    {"vxk4.8.3", "43.3", "Choosing headers for new arrays"},  // 892
    {"vxk4.8.3.1", "43.3.1", "Overview"},  // 893
    {"vxk4.8.4", "43.4", "Headers written automatically"},  // 894
    {"vxk4.8.4.1", "43.4.1", "Background"},  // 895
    {"vxk4.8.4.1.1", "43.4.1.1", "Introduction"},  // 896
    {"vxk4.8.5", "43.5", "Duplicate headers"},  // 897
    {"vxk4.8.6", "43.6", "Headers of integer arrays"},  // 898
    {"vxk4.8.7", "43.7", "Reserved headers"},  // 899
    {"vxk4.8.7.1", "43.7.1", "Purpose"},  // 900
    {"examples.models", "44", "Examples of models"},  // 901
    {"vxk7.1.1", "44.1", "A small trade model"},  // 902
    {"vxk7.1.1.1", "44.1.1", "Why this matters"},  // 903
    {"vxk7.1.1.2", "44.1.2", "See also"},  // 904
    {"vxk7.1.2", "44.2", "A regional model"},  // 905
    {"vxk7.1.3", "44.3", "A model of an economy over time"},  // 906
    {"vxk7.1.3.1", "44.3.1", "Background"},  // 907
    {"vxk7.1.3.1.1", "44.3.1.1", "Introduction"},  // 908
    {"vxk7.1.4", "44.4", "A model with taxes and subsidies"},  // 909
    {"vxk7.1.4.1", "44.4.1", "When to use this"},  // 910
    {"vxk7.1.4.1.1", "44.4.1.1", "Purpose"},  // 911
    {"vxk7.1.4.2", "44.4.2", "Hints"},  // 912
    {"vxk7.1.5", "44.5", "A data-manipulation program"},  // 913
    {"vxk7.1.5.1", "44.5.1", "Introduction"},  // 914
    {"vxk7.1.5.2", "44.5.2", "Notes for experienced users"},  // 915
    {"vxk7.1.5.2.1_2", "44.5.2.1", "Overview"},  // 916
    {"model", "44.6", "A model with set mappings"},  // 917
    {"vxk7.1.7", "44.7", "Where the example files are"},  // 918
    {"vxk7.2", "45", "Worked example \x96" " a small trade model"},  // 919
    {"vxk7.2.1", "45.1", "The model"},  // 920
    {"vxk7.2.1.1", "45.1.1", "Overview"},  // 921
    {"vxk7.2.2", "45.2", "The data"},  // 922
    {"vxk7.2.3", "45.3", "Carrying out the formulas"},  // 923
    {"vxk7.2.3.1", "45.3.1", "When to use this"},  // 924
    {"vxk7.2.3.2", "45.3.2", "Options"},  // 925
    {"vxk7.2.3.3", "45.3.3", "Hints"},  // 926
    {"vxk7.2.4", "45.4", "A first simulation"},  // 927
    {"vxk7.2.4.1", "45.4.1", "Introduction"},  // 928
    {"vxk7.2.4.1.1", "45.4.1.1", "Why this matters"},  // 929
    {"vxk7.2.4.1.2", "45.4.1.2", "See also"},  // 930
    {"vxk7.2.4.2", "45.4.2", "Messages"},  // 931
    {"vxk7.2.4.2.1", "45.4.2.1", "Overview"},  // 932
    {"vxk7.2.4.2.2", "45.4.2.2", "Summary"},  // 933
    {"vxk7.2.4.3", "45.4.3", "Notes for experienced users"},  // 934
    {"changing-closure", "45.5", "Changing the closure"},  // 935
    {"vxk7.2.5.1", "45.5.1", "Purpose"},  // 936
    {"vxk7.2.6", "45.6", "Results"},  // 937
    {"vxk7.2.6.1", "45.6.1", "Why this matters"},  // 938
    {"vxk7.2.6.1.1", "45.6.1.1", "Background"},  // 939
    {"vxk7.2.7", "45.7", "Checking the results"},  // 940
    {"vxk7.2.7.1", "45.7.1", "Overview"},  // 941
    {"vxk7.2.8", "45.8", "Exercises"},  // 942
    {"vxk7.3", "46", "Worked example: a regional model"},  // 943
    {"vxk7.3.1_2", "46.1", "The model"},  // 944
    {"vxk7.3.1.1", "46.1.1", "Background"},  // 945
    {"vxk7.3.1.2", "46.1.2", "Further reading"},  // 946
    {"vxk7.3.2", "46.2", "The data"},  // 947
    {"vxk7.3.2.1", "46.2.1", "When to use this"},  // 948
    {"vxk7.3.2.1.1", "46.2.1.1", "Purpose"},  // 949
    {"splitting-trade", "46.3", "Splitting trade flows"},  // 950
    {"vxk7.3.3.1", "46.3.1", "Introduction"},  // 951
    {"vxk7.3.4", "46.4", "Row, column and cross totals"},  // 952
    {"vxk7.3.4.1", "46.4.1", "Purpose"},  // 953
    {"vxk7.3.4.1.1", "46.4.1.1", "Overview"},  // 954
    {"vxk7.3.5", "46.5", "National totals"},  // 955
    {"vxk7.3.6", "46.6", "Simulations"},  // 956
    {"vxk7.3.7", "46.7", "Results"},  // 957
    {"vxk7.3.7.1", "46.7.1", "Background"},  // 958
    {"vxk7.3.7.1.1", "46.7.1.1", "Introduction"},  // 959
    {"vxk7.3.8", "46.8", "Exercises"},  // 960
    {"vxk1.6", "47", "Batch runs and scripts"},  // 961
    {"why.run", "47.1", "Why run in batch"},  // 962
    {"vxk1.6.1.1", "47.1.1", "When to use this"},  // 963
    {"vxk1.6.2", "47.2", "Batch files"},  // 964
    {"vxk1.6.2.1", "47.2.1", "Introduction"},  // 965
    {"vxk1.6.2.1.1", "47.2.1.1", "Why this matters"},  // 966
    {"vxk1.6.2.1.2", "47.2.1.2", "See also"},  // 967
    {"vxk1.6.2.2", "47.2.2", "Notes for experienced users"},  // 968
    {"vxk1.6.2.2.1", "47.2.2.1", "Overview"},  // 969
    {"vxk1.6.3", "47.3", "Running several programs in a row with one Command file and parameters"},  // 970
    {"vxk1.6.3.1", "47.3.1", "Purpose"},  // 971
    {"vxk1.6.3.1.1_2", "47.3.1.1", "Overview"},  // 972
    {"vxk1.6.3.2", "47.3.2", "Older versions"},  // 973
    {"vxk1.6.3.2.1", "47.3.2.1", "Background"},  // 974
    {"vxk1.6.4", "47.4", "Exit status in batch files"},  // 975
    {"vxk1.6.4.1", "47.4.1", "Why this matters"},  // 976
    {"vxk1.6.4.2", "47.4.2", "Choosing suitable values"},  // 977
    {"vxk1.6.4.3", "47.4.3", "See also"},  // 978
    {"vxk1.6.5", "47.5", "Log files in batch runs"},  // 979
    {"vxk1.6.5.1", "47.5.1", "Overview"},  // 980
    {"vxk1.6.5.1.1", "47.5.1.1", "When to use this"},  // 981
    {"vxk1.6.5.2", "47.5.2", "Summary"},  // 982
    {"vxk1.6.6", "47.6", "Stored-input files in batch runs"},  // 983
    {"vxk1.6.6.1", "47.6.1", "Background"},  // 984
    {"vxk1.6.6.1.1", "47.6.1.1", "Introduction"},  // 985
    {"vxk1.6.6.1.2", "47.6.1.2", "Notes for experienced users"},  // 986
    {"scheduling", "47.7", "Scheduling runs"},  // 987
    {"vxk1.6.7.1", "47.7.1", "When to use this"},  // 988
    {"vxk1.6.7.2", "47.7.2", "Hints"},  // 989
    {"vxk1.6.8", "47.8", "Examples of batch files"},  // 990
    {"vxk1.5", "48", "Running programs interactively or in batch"},  // 991
    {"vxk1.5.1", "48.1", "The command line"},  // 992
    {"vxk1.5.1.1", "48.1.1", "Introduction"},  // 993
    {"vxk1.5.1.2", "48.1.2", "Notes for experienced users"},  // 994
    {"vxk1.5.1.2.1", "48.1.2.1", "Overview"},  // 995
    {"vxk1.5.2", "48.2", "Command-line options"},  // 996
    {"vxk1.5.2.1", "48.2.1", "Purpose"},  // 997
    {"vxk1.5.2.2", "48.2.2", "What the program checks"},  // 998
    {"vxk1.5.2.3", "48.2.3", "Older versions"},  // 999
    {"vxk1.5.3", "48.3", "Interactive and batch operation, stored-input and log files"},  // 1000
    {"vxk1.5.3.interactive", "48.3.1", "Interactive operation"},  // 1001
    {"vxk1.5.3.2", "48.3.2", "Stored-input files"},  // 1002
    {"vxk1.5.3.3", "48.3.3", "Terminal output and log files"},  // 1003
    {"vxk1.5.3.3.1", "48.3.3.1", "Introduction"},  // 1004
    {"vxk1.5.3.4", "48.3.4", "Log files and the screen"},  // 1005
    {"batch-operation", "48.3.5", "Batch operation"},  // 1006
    {"vxk1.5.4", "48.4", "Other program options"},  // 1007
    {"vxk1.5.4.1", "48.4.1", "Overview"},  // 1008
    {"vxk1.5.5", "48.5", "The TEMP directory"},  // 1009
    {"vxk1.5.6", "48.6", "The VXDIR environment variable"},  // 1010
    {"vxk1.5.7", "48.7", "Programs started from other programs"},  // 1011
    {"vxk9.4", "49", "Limits and sizes"},  // 1012
    {"vxk9.4.1", "49.1", "Limits on names"},  // 1013
    {"vxk9.4.1.3", "49.1.1", "Purpose"},  // 1014
    {"vxk9.4.1.1.1", "49.1.1.1", "Overview"},  // 1015
    {"limits-statements", "49.2", "Limits on statements"},  // 1016
    {"vxk9.4.2.1", "49.2.1", "Why this matters"},  // 1017
    {"vxk9.4.3", "49.3", "Limits on arrays"},  // 1018
    {"vxk9.4.3.1", "49.3.1", "Number of dimensions"},  // 1019
    {"vxk9.4.3.1.1", "49.3.1.1", "When to use this"},  // 1020
    {"vxk9.4.3.2", "49.3.2", "Size of one array"},  // 1021
    {"vxk9.4.3.2.1", "49.3.2.1", "Introduction"},  // 1022
    {"vxk9.4.3.3", "49.3.3", "Total size of arrays"},  // 1023
    {"vxk9.4.3.3.1", "49.3.3.1", "Purpose"},  // 1024
    {"vxk9.4.1.1", "49.3.4", "Other size limits"},  // 1025
    {"vxk9.4.1.2", "49.3.5", "Limits for KORTIX"},  // 1026
    {"vxk9.4.3.5.1", "49.3.5.1", "Overview"},  // 1027
    {"vxk9.4.4", "49.4", "Limits on files"},  // 1028
    {"vxk9.4.4.1", "49.4.1", "Background"},  // 1029
    {"vxk9.4.4.2", "49.4.2", "Further reading"},  // 1030
    {"vxk9.4.4.2.1", "49.4.2.1", "Purpose"},  // 1031
    {"vxk9.4.5", "49.5", "Limits on simulations"},  // 1032
    {"vxk9.4.5.1_2", "49.5.1", "When to use this"},  // 1033
    {"changing.limits", "49.6", "Changing the limits"},  // 1034
    {"vxk9.5", "50", "Speeding up simulations"},  // 1035
    {"vxk9.5.1", "50.1", "Where the time goes"},  // 1036
    {"vxk9.5.2", "50.2", "Reusing pivots to save time"},  // 1037
    {"vxk9.5.3", "50.3", "Reducing the size of the model"},  // 1038
    {"vxk9.5.4", "50.4", "Faster formulas"},  // 1039
    {"vxk9.5.4.1", "50.4.1", "When to use this"},  // 1040
    {"vxk9.5.4.1.1", "50.4.1.1", "Purpose"},  // 1041
    {"saving", "50.5", "Saving time in data manipulation by reading only those arrays you need"},  // 1042
    {"vxk9.5.6", "50.6", "Timing reports"},  // 1043
    {"vxk3.16", "51", "Simulations with complementarities"},  // 1044
    {"vxk3.16.1", "51.1", "Complementarity statements"},  // 1045
    {"vxk3.16.1.1", "51.1.1", "Overview"},  // 1046
    {"vxk3.16.1.2", "51.1.2", "Summary"},  // 1047
    {"vxk3.16.2", "51.2", "How complementarities are handled"},  // 1048
    {"vxk3.16.3", "51.3", "The approximate run"},  // 1049
    {"vxk3.16.3.1", "51.3.1", "When to use this"},  // 1050
    {"vxk3.16.4", "51.4", "The accurate run"},  // 1051
    {"options", "51.5", "Options of complementarity runs"},  // 1052
    {"vxk3.16.5.1", "51.5.1", "The approximate run only"},  // 1053
    {"vxk3.16.5.2", "51.5.2", "Accuracy of complementarity runs"},  // 1054
    {"vxk3.16.5.3", "51.5.3", "Overshooting"},  // 1055
    {"vxk3.16.5.4", "51.5.4", "Bracketing the states"},  // 1056
    {"vxk3.16.5.5", "51.5.5", "Checking states after the run"},  // 1057
    {"vxk3.16.5.6", "51.5.6", "Omitting the accurate run"},  // 1058
    {"vxk3.16.5.6.1", "51.5.6.1", "Why this matters"},  // 1059
    {"complementarities", "51.6", "Complementarities and subintervals"},  // 1060
    {"vxk3.16.6.1", "51.6.1", "Why this matters"},  // 1061
    {"vxk3.16.6.1.1_2", "51.6.1.1", "Background"},  // 1062
    {"vxk3.16.7", "51.7", "Examples of complementarities"},  // 1063
    {"vxk3.16.7.1", "51.7.1", "Overview"},  // 1064
    {"vxk3.16.7.2", "51.7.2", "Summary"},  // 1065
    {"vxk3.17", "52", "Sensitivity analysis"},  // 1066
    {"vxk3.17.1", "52.1", "Sensitivity to shocks"},  // 1067
    {"vxk3.17.1.1", "52.1.1", "Background"},  // 1068
    {"vxk3.17.2", "52.2", "Sensitivity to parameters"},  // 1069
    {"vxk3.17.2.1", "52.2.1", "When to use this"},  // 1070
    {"vxk3.17.2.1.1", "52.2.1.1", "Purpose"},  // 1071
    {"vxk3.17.3", "52.3", "Quadrature methods"},  // 1072
    {"vxk3.17.3.1", "52.3.1", "Introduction"},  // 1073
    {"vxk3.17.3.2", "52.3.2", "Messages"},  // 1074
    {"vxk3.17.3.3", "52.3.3", "Notes for experienced users"},  // 1075
    {"vxk3.17.4", "52.4", "Results of a sensitivity analysis"},  // 1076
    {"vxk3.17.4.1", "52.4.1", "Purpose"},  // 1077
    {"number.simulations", "52.5", "Number of simulations needed"},  // 1078
    {"vxk3.17.5.1", "52.5.1", "Why this matters"},  // 1079
    {"vxk3.17.6", "52.6", "Sensitivity with several subintervals"},  // 1080
    {"vxk3.17.6.1", "52.6.1", "Overview"},  // 1081
    {"vxk3.17.7", "52.7", "Examples of sensitivity analysis"},  // 1082
    {"vxk3.17.7.1", "52.7.1", "Background"},  // 1083
    {"vxk5.1", "53", "Systematic sensitivity analysis"},  // 1084
    {"vxk5.1.1", "53.1", "Aims of systematic sensitivity analysis"},  // 1085
    {"vxk5.1.1.1", "53.1.1", "When to use this"},  // 1086
    {"vxk5.1.2", "53.2", "Specifying distributions"},  // 1087
    {"vxk5.1.2.1", "53.2.1", "Introduction"},  // 1088
    {"correlated", "53.3", "Correlated shocks"},  // 1089
    {"vxk5.1.3.1_2", "53.3.1", "Purpose"},  // 1090
    {"vxk5.1.3.1.1", "53.3.1.1", "Overview"},  // 1091
    {"vxk5.1.4", "53.4", "Means and standard deviations of results"},  // 1092
    {"vxk5.1.5", "53.5", "Confidence intervals"},  // 1093
    {"vxk5.1.5.1", "53.5.1", "Overview"},  // 1094
    {"vxk5.1.5.2", "53.5.2", "Summary"},  // 1095
    {"vxk5.1.6", "53.6", "Running the simulations"},  // 1096
    {"vxk5.1.7", "53.7", "Reporting"},  // 1097
    {"vxk5.2", "54", "Servant processes and parallel runs"},  // 1098
    {"vxk5.2.1", "54.1", "Master and servant processes"},  // 1099
    {"vxk5.2.1.1", "54.1.1", "Introduction"},  // 1100
    {"directories-servants", "54.2", "Directories of the servants"},  // 1101
    {"vxk5.2.3", "54.3", "Files passed between processes"},  // 1102
    {"vxk5.2.3.1", "54.3.1", "Why this matters"},  // 1103
    {"vxk5.2.4", "54.4", "How many servants to use"},  // 1104
    {"vxk5.2.5", "54.5", "Problems with servant runs"},  // 1105
    {"vxk5.3", "55", "Decomposing results"},  // 1106
    {"vxk5.3.1", "55.1", "Decomposition of results"},  // 1107
    {"vxk5.3.1.1", "55.1.1", "Purpose"},  // 1108
    {"vxk5.3.1.1.1", "55.1.1.1", "Overview"},  // 1109
    {"decomposition-shock", "55.2", "Decomposition by shock"},  // 1110
    {"vxk5.3.2.1", "55.2.1", "Why this matters"},  // 1111
    {"vxk5.3.2.2", "55.2.2", "See also"},  // 1112
    {"vxk5.3.3", "55.3", "Decomposition by equation term"},  // 1113
    {"vxk5.3.3.1", "55.3.1", "Overview"},  // 1114
    {"vxk5.3.3.1.1", "55.3.1.1", "When to use this"},  // 1115
    {"vxk5.3.4", "55.4", "Decomposition and subtotals"},  // 1116
    {"vxk5.3.4.1", "55.4.1", "Background"},  // 1117
    {"vxk5.3.5_6", "55.5", "Accuracy of decompositions"},  // 1118
    {"vxk5.3.5.1", "55.5.1", "When to use this"},  // 1119
    {"vxk5.3.5.1.1", "55.5.1.1", "Purpose"},  // 1120
    {"vxk5.3.6", "55.6", "Reporting decompositions"},  // 1121
    {"vxk5.3.6.1", "55.6.1", "Introduction"},  // 1122
    {"vxk5.3.6.1.1", "55.6.1.1", "Why this matters"},  // 1123
    {"vxk5.3.7", "55.7", "Examples of decompositions"},  // 1124
    {"vxk5.3.7.1", "55.7.1", "Purpose"},  // 1125
    {"vxk5.4", "56", "Welfare and terms of trade"},  // 1126
    {"vxk5.4.1", "56.1", "Welfare measures"},  // 1127
    {"vxk5.4.1.1", "56.1.1", "Why this matters"},  // 1128
    {"vxk5.4.1.2", "56.1.2", "See also"},  // 1129
    {"equivalent.variation", "56.2", "Equivalent variation"},  // 1130
    {"vxk5.4.2.1", "56.2.1", "Overview"},  // 1131
    {"vxk5.4.2.1.1", "56.2.1.1", "When to use this"},  // 1132
    {"vxk5.4.2.2", "56.2.2", "Examples"},  // 1133
    {"vxk5.4.2.3", "56.2.3", "Summary"},  // 1134
    {"vxk5.4.3", "56.3", "Terms of trade"},  // 1135
    {"vxk5.4.3.1", "56.3.1", "Background"},  // 1136
    {"vxk5.4.4", "56.4", "Allocative efficiency"},  // 1137
    {"vxk5.4.4.1", "56.4.1", "When to use this"},  // 1138
    {"vxk5.4.4.2", "56.4.2", "Options"},  // 1139
    {"vxk5.4.4.3", "56.4.3", "Hints"},  // 1140
    {"vxk5.4.5", "56.5", "Decomposing welfare"},  // 1141
    {"vxk5.4.5.1", "56.5.1", "Introduction"},  // 1142
    {"vxk5.4.6", "56.6", "Reporting welfare results"},  // 1143
    {"vxk5.4.7", "56.7", "Examples of welfare results"},  // 1144
    {"checking", "57", "Checking models: homogeneity and balance"},  // 1145
    {"vxk8.1.nominal", "57.1", "Nominal homogeneity"},  // 1146
    {"vxk8.1.1.1", "57.1.1", "Overview"},  // 1147
    {"vxk8.1.2", "57.2", "Real homogeneity"},  // 1148
    {"vxk8.1.2.1", "57.2.1", "Background"},  // 1149
    {"vxk8.1.3", "57.3", "Balance of data"},  // 1150
    {"vxk8.1.3.1", "57.3.1", "When to use this"},  // 1151
    {"vxk8.1.4", "57.4", "Walras' law"},  // 1152
    {"vxk8.1.4.1", "57.4.1", "Introduction"},  // 1153
    {"vxk8.1.5", "57.5", "Checks after updating"},  // 1154
    {"vxk8.1.5.1", "57.5.1", "Purpose"},  // 1155
    {"vxk8.1.6", "57.6", "Automating the checks"},  // 1156
    {"vxk8.2", "58", "Initial solutions and levels values"},  // 1157
    {"initial-levels", "58.1", "Initial levels values"},  // 1158
    {"vxk8.2.1.1", "58.1.1", "Background"},  // 1159
    {"vxk8.2.1.1.1", "58.1.1.1", "Introduction"},  // 1160
    {"vxk8.2.2", "58.2", "Levels values of variables"},  // 1161
    {"vxk8.2.2.1", "58.2.1", "When to use this"},  // 1162
    {"vxk8.2.3", "58.3", "Reporting levels values"},  // 1163
    {"vxk8.2.3.1", "58.3.1", "Introduction"},  // 1164
    {"vxk8.2.3.2", "58.3.2", "Notes for experienced users"},  // 1165
    {"vxk8.3", "59", "The Equations file"},  // 1166
    {"vxk8.3.1", "59.1", "Contents of the Equations file"},  // 1167
    {"vxk8.3.1.1", "59.1.1", "When to use this"},  // 1168
    {"vxk8.3.2", "59.2", "Writing the Equations file"},  // 1169
    {"vxk8.3.2.1", "59.2.1", "Introduction"},  // 1170
    {"vxk8.3.2.1.1", "59.2.1.1", "Why this matters"},  // 1171
    {"reading-equations", "59.3", "Reading the Equations file"},  // 1172
    {"vxk8.3.3.1", "59.3.1", "Purpose"},  // 1173
    {"vxk8.3.3.1.1_2", "59.3.1.1", "Overview"},  // 1174
    {"vxk8.3.3.2", "59.3.2", "Older versions"},  // 1175
    {"vxk8.3.4", "59.4", "The Equations file and the closure"},  // 1176
    {"vxk8.3.4.1", "59.4.1", "Why this matters"},  // 1177
    {"vxk8.3.5", "59.5", "Size of the Equations file"},  // 1178
    {"vxk8.3.6", "59.6", "Equations files from older versions"},  // 1179
    {"vxk8.3.6.1", "59.6.1", "Background"},  // 1180
    {"vxk8.3.7", "59.7", "Deleting the Equations file"},  // 1181
    {"vxk5.6", "60", "Sparse linear equation solvers"},  // 1182
    {"vxk5.6.1", "60.1", "The MA28 routines"},  // 1183
    {"vxk5.6.1.1", "60.1.1", "Introduction"},  // 1184
    {"vxk5.6.1.2", "60.1.2", "Notes for experienced users"},  // 1185
    {"vxk5.6.1.2.1", "60.1.2.1", "Overview"},  // 1186
    {"ma48.routines", "60.2", "The MA48 routines"},  // 1187
    {"vxk5.6.2.1", "60.2.1", "Purpose"},  // 1188
    {"vxk5.6.3", "60.3", "Choosing between the solvers"},  // 1189
    {"vxk5.6.3.1", "60.3.1", "Why this matters"},  // 1190
    {"vxk5.6.4", "60.4", "Pivot thresholds"},  // 1191
    {"vxk5.6.4.1", "60.4.1", "Overview"},  // 1192
    {"vxk5.6.4.1.1", "60.4.1.1", "When to use this"},  // 1193
    {"vxk5.6.5", "60.5", "Fill-in"},  // 1194
    {"vxk5.6.5.1", "60.5.1", "Background"},  // 1195
    {"vxk5.6.5.2", "60.5.2", "Further reading"},  // 1196
    {"vxk5.6.6", "60.6", "Solver messages"},  // 1197
    {"vxk5.6.7", "60.7", "Solver statistics"},  // 1198
    {"memory", "61", "Memory for the sparse solvers"},  // 1199
    {"vxk5.5.1", "61.1", "How the solvers use memory"},  // 1200
    {"vxk5.5.1.1", "61.1.1", "Purpose"},  // 1201
    {"vxk5.5.2_3", "61.2", "Increasing MMNZ"},  // 1202
    {"vxk5.5.2.3", "61.2.1", "Starting values of MMNZ"},  // 1203
    {"vxk5.5.2.1.1", "61.2.1.1", "Background"},  // 1204
    {"vxk5.5.2.4", "61.2.2", "Growth of MMNZ"},  // 1205
    {"vxk5.5.2.2.1", "61.2.2.1", "When to use this"},  // 1206
    {"vxk5.5.2.5", "61.2.3", "Compressions and reallocations"},  // 1207
    {"vxk5.5.2.1", "61.2.3.1", "Compressions if using new MA48A routine"},  // 1208
    {"vxk5.5.2.2", "61.2.3.2", "Reallocations if using the new MA48 routines"},  // 1209
    {"vxk5.5.3", "61.3", "The MA48 work file"},  // 1210
    {"vxk5.5.3.1", "61.3.1", "Overview"},  // 1211
    {"vxk5.5.3.1.1", "61.3.1.1", "When to use this"},  // 1212
    {"vxk5.5.4", "61.4", "Memory and speed"},  // 1213
    {"reporting-memory", "61.5", "Reporting memory of the solvers"},  // 1214
    {"vxk5.5.6", "61.6", "Very large models"},  // 1215
    {"vxk5.5.7", "61.7", "Messages about memory"},  // 1216
    {"vxk5.5.7.1", "61.7.1", "Purpose"},  // 1217
    {"vxk5.7", "62", "Results in levels"},  // 1218
    {"vxk5.7.1", "62.1", "Levels results"},  // 1219
    {"vxk5.7.2", "62.2", "Choosing which levels to report"},  // 1220
    {"vxk5.7.2.1", "62.2.1", "Overview"},  // 1221
    {"levels-results", "62.3", "Levels results of post-simulation coefficients"},  // 1222
    {"vxk5.7.4", "62.4", "Levels results and subtotals"},  // 1223
    {"vxk5.7.5", "62.5", "Examples of levels results"},  // 1224
    {"vxk8.4", "63", "Coefficient values files"},  // 1225
    {"vxk8.4.1", "63.1", "The CVL file"},  // 1226
    {"vxk8.4.2", "63.2", "Contents of a CVL file"},  // 1227
    {"vxk8.4.3", "63.3", "When a CVL file is written"},  // 1228
    {"reading.cvl", "63.4", "Reading a CVL file"},  // 1229
    {"vxk8.5", "64", "SLC, UDC, AVC and BCV files"},  // 1230
    {"vxk8.5.1", "64.1", "SLC files"},  // 1231
    {"vxk8.5.1.1_2", "64.1.1", "Background"},  // 1232
    {"vxk8.5.2", "64.2", "UDC files"},  // 1233
    {"vxk8.5.3", "64.3", "AVC files"},  // 1234
    {"vxk8.5.3.1", "64.3.1", "Introduction"},  // 1235
    {"vxk8.5.4", "64.4", "BCV files"},  // 1236
    {"work", "65", "Work files and temporary files"},  // 1237
    {"vxk8.6.1", "65.1", "Work files"},  // 1238
    {"vxk8.6.1.1", "65.1.1", "When to use this"},  // 1239
    {"vxk8.6.2", "65.2", "Temporary files"},  // 1240
    {"vxk8.6.3", "65.3", "Where temporary files are written"},  // 1241
    {"vxk8.6.3.1", "65.3.1", "Purpose"},  // 1242
    {"vxk8.6.4", "65.4", "Deleting temporary files"},  // 1243
    {"vxk8.7", "66", "Extra statements in Command files"},  // 1244
    {"vxk8.7.1", "66.1", "What extra statements can do"},  // 1245
    {"vxk8.7.1.1", "66.1.1", "Introduction"},  // 1246
    {"xfile-xset", "66.2", "xfile and xset"},  // 1247
    {"vxk8.7.2.1", "66.2.1", "Purpose"},  // 1248
    {"vxk8.7.3", "66.3", "xsubset and xwrite"},  // 1249
    {"vxk8.7.3.1", "66.3.1", "Why this matters"},  // 1250
    {"vxk8.7.4", "66.4", "xdisplay and xtransfer"},  // 1251
    {"vxk8.7.4.1", "66.4.1", "Overview"},  // 1252
    {"vxk8.7.5", "66.5", "xpostsim"},  // 1253
    {"vxk6.4", "67", "Environment variables and directories"},  // 1254
    {"vxk6.4.1", "67.1", "VXDIR"},  // 1255
    {"vxk6.4.1.1", "67.1.1", "Purpose"},  // 1256
    {"temp", "67.2", "TEMP"},  // 1257
    {"vxk6.4.2.1", "67.2.1", "Why this matters"},  // 1258
    {"vxk6.4.3", "67.3", "The current directory"},  // 1259
    {"vxk6.4.product", "67.4", "The product directory"},  // 1260
    {"vxk6.4.4a", "67.5", "The local copy of the manual"},  // 1261
    {"vxk6.4.6", "67.6", "Directories of servant processes"},  // 1262
    {"vxk9.1", "68", "Error messages"},  // 1263
    {"vxk9.1.1", "68.1", "Reading error messages"},  // 1264
    {"vxk9.1.2", "68.2", "The error trace"},  // 1265
    {"vxk9.1.3", "68.3", "Common errors and their causes"},  // 1266
    {"reporting.errors", "68.4", "Reporting errors"},  // 1267
    {"vxk9.2", "69", "Warnings"},  // 1268
    {"vxk9.2.1", "69.1", "Warnings and their count"},  // 1269
    {"vxk9.2.2", "69.2", "Arithmetic warnings"},  // 1270
    {"vxk9.2.3", "69.3", "Accuracy warnings when the equations are not satisfied after the solve"},  // 1271
    {"vxk9.2.4", "69.4", "Turning warnings into errors"},  // 1272
    {"internal", "70", "Internal errors"},  // 1273
    {"vxk9.3.1", "70.1", "What an internal error is"},  // 1274
    {"vxk9.3.2", "70.2", "What to do after an internal error"},  // 1275
    {"vxk9.3.3", "70.3", "Information to send with a report"},  // 1276
    {"vxk9.3.3.1", "70.3.1", "Introduction"},  // 1277
    {"vxk9.6", "71", "Troubleshooting"},  // 1278
    {"vxk9.6.1", "71.1", "Programs that stop at once"},  // 1279
    {"vxk9.6.2", "71.2", "Programs that run out of memory"},  // 1280
    {"vxk9.6.2.1", "71.2.1", "Introduction"},  // 1281
    {"results-look-wrong", "71.3", "Results that look wrong"},  // 1282
    {"vxk9.6.3.1", "71.3.1", "Purpose"},  // 1283
    {"vxk9.6.4", "71.4", "Slow runs"},  // 1284
    {"vxk9.8", "72", "Version history"},  // 1285
    {"vxk9.8.1", "72.1", "Changes in this version"},  // 1286
    {"vxk9.8.2", "72.2", "Changes in earlier versions"},  // 1287
    {"vxk9.8.3", "72.3", "Files from earlier versions"},  // 1288
    {"differences-between", "73", "Differences between KORTIX and ZEPLA-generated programs"},  // 1289
    {"vxk6.5.1", "73.1", "Statements allowed"},  // 1290
    {"vxk6.5.1.1", "73.1.1", "Purpose"},  // 1291
    {"vxk6.5.1.2", "73.1.2", "Older versions"},  // 1292
    {"vxk6.5.2", "73.2", "Speed and memory"},  // 1293
    {"vxk6.5.3", "73.3", "Results"},  // 1294
    {"vxk6.6", "74", "The options screen"},  // 1295
    {"vxk6.6.1", "74.1", "Layout of the options screen"},  // 1296
    {"vxk6.6.1.1", "74.1.1", "Why this matters"},  // 1297
    {"vxk6.6.2", "74.2", "Choosing options"},  // 1298
    {"help.options", "74.3", "Help on options"},  // 1299
    {"vxk6.6.4", "74.4", "Options shown and hidden"},  // 1300
    {"vxk6.6.5", "74.5", "Leaving the options screen"},  // 1301
    {"vxk6.7", "75", "Stored-input files"},  // 1302
    {"vxk6.7.1", "75.1", "Creating a Stored-input file"},  // 1303
    {"vxk6.7.1.1", "75.1.1", "Overview"},  // 1304
    {"vxk6.7.1.2", "75.1.2", "Summary"},  // 1305
    {"vxk6.7.2", "75.2", "Running from a Stored-input file"},  // 1306
    {"vxk6.7.2.1", "75.2.1", "Background"},  // 1307
    {"editing", "75.3", "Editing a Stored-input file"},  // 1308
    {"vxk2.12", "76", "Set mappings"},  // 1309
    {"vxk2.12.1", "76.1", "Mappings between sets"},  // 1310
    {"vxk2.12.1.1", "76.1.1", "Background"},  // 1311
    {"vxk2.12.1.1.1", "76.1.1.1", "Introduction"},  // 1312
    {"vxk2.12.1.2", "76.1.2", "Further reading"},  // 1313
    {"vxk2.12.2", "76.2", "Reading mappings"},  // 1314
    {"vxk2.12.2.1", "76.2.1", "When to use this"},  // 1315
    {"vxk2.12.3", "76.3", "Checking mappings"},  // 1316
    {"vxk2.12.3.1_2", "76.3.1", "Introduction"},  // 1317
    {"vxk2.12.4", "76.4", "Using mappings in formulas"},  // 1318
    {"vxk2.13", "77", "Element names and set element styles"},  // 1319
    {"rules-element-names", "77.1", "Rules for element names"},  // 1320
    {"vxk2.13.1.1", "77.1.1", "When to use this"},  // 1321
    {"vxk2.13.2", "77.2", "Flexible element names"},  // 1322
    {"vxk2.14", "78", "Writing data with WRITE and DISPLAY"},  // 1323
    {"vxk2.14.1", "78.1", "WRITE statements"},  // 1324
    {"vxk2.14.2", "78.2", "Writing parts of arrays"},  // 1325
    {"vxk2.14.2.1", "78.2.1", "Purpose"},  // 1326
    {"vxk2.14.3", "78.3", "Writing sets"},  // 1327
    {"display-statements", "78.4", "DISPLAY statements"},  // 1328
    {"vxk2.14.4.1", "78.4.1", "Overview"},  // 1329
    {"vxk2.14.4.2", "78.4.2", "Summary"},  // 1330
    {"vxk2.14.5", "78.5", "Output in the preliminary pass"},  // 1331
    {"vxk2.14.5.1", "78.5.1", "Background"},  // 1332
    {"vxk2.15", "79", "Transferring headers"},  // 1333
    {"vxk2.15.1", "79.1", "TRANSFER statements"},  // 1334
    {"vxk2.15.2", "79.2", "Transferring unread headers"},  // 1335
    {"vxk2.15.2.1", "79.2.1", "Why this matters"},  // 1336
    {"vxk2.15.2.2", "79.2.2", "See also"},  // 1337
    {"vxk2.15.3", "79.3", "Transfers to updated files"},  // 1338
    {"vxk2.15.3.1", "79.3.1", "Overview"},  // 1339
    {"vxk2.16", "80", "Zero divides and default values"},  // 1340
    {"zero.divided", "80.1", "Zero divided by zero"},  // 1341
    {"vxk2.16.2", "80.2", "Nonzero divided by zero"},  // 1342
    {"vxk2.16.3", "80.3", "ZERODIVIDE statements"},  // 1343
    {"vxk2.17", "81", "Integer coefficients"},  // 1344
    {"vxk2.17.integer", "81.1", "Integer coefficients"},  // 1345
    {"vxk2.17.2", "81.2", "Integer formulas"},  // 1346
    {"vxk2.17.3", "81.3", "Integer overflow"},  // 1347
    {"integer", "81.4", "Integer data on files"},  // 1348
    {"vxk9.9", "82", "Glossary"},  // 1349
    {"vxk9.9.1", "82.1", "Terms about models"},  // 1350
    {"vxk9.9.2", "82.2", "Terms about data"},  // 1351
    {"vxk9.9.2.1", "82.2.1", "When to use this"},  // 1352
    {"vxk9.9.3", "82.3", "Terms about simulations"},  // 1353
    {"vxk9.9.4", "82.4", "Terms about files"},  // 1354
    {"vxk9.9.5", "82.5", "Abbreviations"},  // 1355
    {"references", "83", "References"},  // 1356
    {"vxk9.10.1", "83.1", "Books and papers"},  // 1357
    {"vxk9.10.2", "83.2", "Technical reports"},  // 1358
    {"vxk9.10.2.1", "83.2.1", "Introduction"},  // 1359
    {"vxk9.10.3", "83.3", "Documents of the product"},  // 1360
    {"vxk9.10.4", "83.4", "Web resources"},  // 1361
    {"vxk9.11", "84", "Index of topics"},  // 1362
    {"index-statements", "84.1", "Index of statements"},  // 1363
    {"vxk9.11.2", "84.2", "Index of options"},  // 1364
    {"vxk9.11.3", "84.3", "Index of messages"},  // 1365
    {"vxk9.11.4", "84.4", "Index of files"},  // 1366
};
// clang-format on

}  // namespace vxmanref_data
