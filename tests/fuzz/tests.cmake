# The fuzz targets as tests of the program's build (included by tests/CMakeLists.txt when
# VELMORA_FUZZ_BIN_DIR names the folder of the built targets; scripts/build.sh sets it):
# each target over its seed corpus once, then a run of FUZZ_SECONDS from the seeds. A target
# that was not built fails its tests. New inputs of the timed runs go to fuzz-found/ in the build
# folder, findings to fuzz-findings/; neither touches the delivered corpus.
set(FUZZ_SECONDS 30)
# libFuzzer's own limit keeps a target's memory down (its sanitizer reserves far more address
# space than tests/memory_limit.sh would allow); CTest's timeout ends a run that hangs.
set(FUZZ_LIMITS -rss_limit_mb=2048)
set(FUZZ_CORPUS_pcx ${CMAKE_CURRENT_LIST_DIR}/corpus/pcx)
set(FUZZ_CORPUS_map_text ${CMAKE_CURRENT_LIST_DIR}/corpus/map_text)
set(FUZZ_CORPUS_zmx ${PROJECT_SOURCE_DIR}/tests/exchange/zmx)
set(FUZZ_CORPUS_listing_filter ${CMAKE_CURRENT_LIST_DIR}/corpus/listing_filter)
set(FUZZ_CORPUS_lens_rows ${CMAKE_CURRENT_LIST_DIR}/corpus/lens_rows)
set(FUZZ_OPTIONS_zmx -dict=${CMAKE_CURRENT_LIST_DIR}/zmx.dict)
set(FUZZ_OPTIONS_listing_filter -dict=${CMAKE_CURRENT_LIST_DIR}/listing_filter.dict)

set(found_root ${PROJECT_BINARY_DIR}/fuzz-found)
set(findings ${PROJECT_BINARY_DIR}/fuzz-findings)
file(MAKE_DIRECTORY ${findings})
foreach(target pcx map_text zmx listing_filter lens_rows)
  set(binary ${VELMORA_FUZZ_BIN_DIR}/fuzz_${target})
  file(MAKE_DIRECTORY ${found_root}/${target})
  add_test(NAME fuzz_${target}_corpus
    COMMAND ${binary} -runs=0 ${FUZZ_LIMITS} ${FUZZ_OPTIONS_${target}} ${FUZZ_CORPUS_${target}})
  add_test(NAME fuzz_${target}_timed
    COMMAND ${binary} -max_total_time=${FUZZ_SECONDS} -print_final_stats=1 ${FUZZ_LIMITS}
            -artifact_prefix=${findings}/${target}-
            ${FUZZ_OPTIONS_${target}} ${found_root}/${target} ${FUZZ_CORPUS_${target}})
  set_tests_properties(fuzz_${target}_corpus fuzz_${target}_timed PROPERTIES LABELS fuzz)
  set_tests_properties(fuzz_${target}_corpus PROPERTIES TIMEOUT ${VELMORA_TEST_TIMEOUT})
  math(EXPR timed_limit "${FUZZ_SECONDS} + ${VELMORA_TEST_TIMEOUT}")
  set_tests_properties(fuzz_${target}_timed PROPERTIES TIMEOUT ${timed_limit})
  # The timed runs start first, so that the rest of the tests run beside them.
  set_tests_properties(fuzz_${target}_timed PROPERTIES COST ${FUZZ_SECONDS})
endforeach()
