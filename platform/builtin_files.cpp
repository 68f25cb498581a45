/*
 * Maps the name of each embedded data file to its bytes and size, in a table that datafile_open
 * scans once the disk has nothing by that name.
 */
#include "builtin_files.h"

// Declares the array and its size as external symbols. The table holds the size's address, so
// readers must dereference it. A new file needs a line here and a table row.
#define EMBEDDED(sym)                                                                                        \
  extern const unsigned char sym[];                                                                          \
  extern const std::size_t sym##_size;
EMBEDDED(data_han24_2_fnt)
EMBEDDED(data_eng24_fnt)
EMBEDDED(data_han16_fnt)
EMBEDDED(data_eng16_fnt)
EMBEDDED(data_head_img)
EMBEDDED(data_hanja24_fnt)
EMBEDDED(data_hanja16_fnt)
EMBEDDED(data_rivo_hlp)
EMBEDDED(data_hanja_dic)

const BuiltinFile builtin_files[] = {
    {"han24-2.fnt", data_han24_2_fnt, &data_han24_2_fnt_size},
    {"eng24.fnt", data_eng24_fnt, &data_eng24_fnt_size},
    {"han16.fnt", data_han16_fnt, &data_han16_fnt_size},
    {"eng16.fnt", data_eng16_fnt, &data_eng16_fnt_size},
    {"head.img", data_head_img, &data_head_img_size},
    {"hanja24.fnt", data_hanja24_fnt, &data_hanja24_fnt_size},
    {"hanja16.fnt", data_hanja16_fnt, &data_hanja16_fnt_size},
    {"rivo.hlp", data_rivo_hlp, &data_rivo_hlp_size},
    {"hanja.dic", data_hanja_dic, &data_hanja_dic_size},
    {nullptr, nullptr, nullptr},
};
