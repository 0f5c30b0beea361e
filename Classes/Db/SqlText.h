#pragma once

#include <string>

// The statements the scenes issue, exactly as the content database expects them
// (blanks included). "%d" is filled with one of the game's own integers by fill().
namespace SqlText {

inline constexpr char kSelectDress[] = "select * from dress";
inline constexpr char kSelectDressPhotos[] = "select id,name from dressphoto order by id desc";
inline constexpr char kDeleteDressPhoto[] = "delete from dressphoto where id = %d";
inline constexpr char kSelectMake[] = "select * from make";
inline constexpr char kSelectSpa[] = "select * from spa ";
inline constexpr char kMaxPageToolbar[] = "select max(pagenum) from toolbar";
inline constexpr char kMaxPageToolbarSpa[] = "select max(pagenum) from toolbarspa";
inline constexpr char kToolbarOnPage[] = "select * from toolbar where  pagenum = %d order by id ";
inline constexpr char kToolbarSpaOnPage[] = "select * from toolbarspa where  pagenum = %d order by id ";
inline constexpr char kToolbarById[] = "select * from toolbar where id = %d ";
inline constexpr char kToolbarSpaById[] = "select * from toolbarspa where id = %d ";
inline constexpr char kOperationsOfTool[] = "select * from operationspa where pid = %d";

// The picture file of the photo row with this id, in the writable directory.
inline constexpr char kPhotoFileName[] = "pp%d.png";

// `text` with its first "%d" replaced by the decimal `value`; `text` unchanged when it
// has no "%d".
std::string fill(const char* text, int value);

}  // namespace SqlText
