# OpenCV's core and imgproc, the only parts the program uses, found by their own
# headers and libraries: OpenCV's CMake package is in Debian's libopencv-dev, which
# brings the development files of every OpenCV part. Defines OpenCV::imgproc.
find_path(OpenCVImgproc_INCLUDE_DIR opencv2/imgproc.hpp PATH_SUFFIXES opencv4)
find_library(OpenCVImgproc_LIBRARY opencv_imgproc)
find_library(OpenCVImgproc_CORE_LIBRARY opencv_core)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(OpenCVImgproc
  REQUIRED_VARS OpenCVImgproc_LIBRARY OpenCVImgproc_CORE_LIBRARY OpenCVImgproc_INCLUDE_DIR)

if(OpenCVImgproc_FOUND AND NOT TARGET OpenCV::imgproc)
  add_library(OpenCV::imgproc INTERFACE IMPORTED)
  target_include_directories(OpenCV::imgproc INTERFACE ${OpenCVImgproc_INCLUDE_DIR})
  target_link_libraries(OpenCV::imgproc INTERFACE ${OpenCVImgproc_LIBRARY} ${OpenCVImgproc_CORE_LIBRARY})
endif()
mark_as_advanced(OpenCVImgproc_INCLUDE_DIR OpenCVImgproc_LIBRARY OpenCVImgproc_CORE_LIBRARY)
