/*
 * Six filter rows for the picture file dialogs, each a caption and its patterns; the first covers
 * all five extensions.
 */
#include "preview/picture_filters.h"

namespace quenlo {

const PictureFilter kPictureFilters[6] = {
    {"支持格式(*.jpg;*.jpeg;*.png;*.bmp;*.gif)", "*.jpg;*.jpeg;*.png;*.bmp;*.gif"},
    {"JPG图片(*.jpg)", "*.jpg"},
    {"jpeg位图文件(*.jpeg)", "*.jpeg"},
    {"PNG图片文件(*.png)", "*.png"},
    {"BMP图片文件(*.bmp)", "*.bmp"},
    {"GIP图片文件(*.gif)", "*.gif"},
};

}  // namespace quenlo
