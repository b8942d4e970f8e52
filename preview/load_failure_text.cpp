/*
 * Builds the failure messages in one layout: a heading, the path, a blank line, the reason from
 * Reason, then a closing note. The load, busy and several-files texts close with kPictureKept,
 * which says the current picture stays.
 */
#include "preview/load_failure_text.h"

#include "imaging/bitmap_surface.h"

namespace quenlo {
namespace {

constexpr char kPictureKept[] = "\r\n\r\n当前的图片保持不变。";

std::string Reason(LoadFailure failure) {
  switch (failure) {
    // kNone, and any value outside the listed enumerators, falls through to the unknown-error
    // text.
    case LoadFailure::kNone:
      break;
    case LoadFailure::kUnreadable:
      return "找不到该文件，或无法读取它。";
    case LoadFailure::kNotAPicture:
      return "该文件不是图片：只能载入JPG、JPEG、PNG、BMP和GIF图片。";
    case LoadFailure::kDamaged:
      return "该图片已损坏或格式不受支持，无法解码。";
    case LoadFailure::kTooLarge:
      // The pixel limit appears in decimal, taken from kMaxPicturePixels.
      return "该图片太大：超过" + std::to_string(kMaxPicturePixels) + "像素，或内存不足。";
    case LoadFailure::kTooLargeAtSize:
      return "按所选的绘画尺寸，该图片太大：超过" + std::to_string(kMaxPicturePixels) +
             "像素。请选小一些的尺寸。";
  }
  return "未知错误。";
}

}  // namespace

std::string LoadFailureText(LoadFailure failure, const std::string& path) {
  return "无法载入图片：\r\n" + path + "\r\n\r\n" + Reason(failure) + kPictureKept;
}

std::string DrawingSizeFailureText(LoadFailure failure, const std::string& path) {
  const std::string picture = path.empty() ? "内置图片" : path;
  // This text closes with its own note that both the picture and the drawing size stay, instead of
  // kPictureKept.
  return "无法按新的绘画尺寸载入图片：\r\n" + picture + "\r\n\r\n" + Reason(failure) +
         "\r\n\r\n当前的图片和绘画尺寸保持不变。";
}

std::string BusyText(const std::string& path) {
  return "无法载入图片：\r\n" + path + "\r\n\r\n正在处理图片（细化），请等它完成后再载入。" +
         kPictureKept;
}

std::string SeveralFilesText(const std::vector<std::string>& paths) {
  std::string text = "一次只能载入一张图片，但拖入了" + std::to_string(paths.size()) + "个文件：";
  // The file count comes first, then each path on its own line.
  for (const std::string& path : paths) text += "\r\n" + path;
  return text + "\r\n\r\n请只拖入其中一个。" + kPictureKept;
}

}  // namespace quenlo
