# Sources of a folder, found again whenever a file is added.
function(velmora_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Compile options of the trace kernels (the skew-ray trace and the meridional trace, and their
# yardsticks in bench/):
# square roots vectorise only without errno and selects only without trapping floating point
# (neither changes a result); no contraction into fused multiply-adds, so that the vectorised
# batch equals the ray-by-ray trace to the last bit.
set(VELMORA_KERNEL_OPTIONS -fno-math-errno -fno-trapping-math -ffp-contract=off)
