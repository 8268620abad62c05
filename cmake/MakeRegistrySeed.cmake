# GStreamer's plugin registry, made once by the build into the program folder, so that a
# start with an empty cache copies it instead of scanning every installed plugin first.
#   cmake -DINSPECT=<gst-inspect-1.0> -DWORK=<scratch folder> -DOUT=<folder> -DSTAMP=<file> -P ...
# A build that cannot make it goes on without it: the first start then scans, as GStreamer
# always does.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=GST_REGISTRY --unset=GST_REGISTRY_1_0
          --unset=GST_REGISTRY_UPDATE XDG_CACHE_HOME=${WORK} ${INSPECT} --version
  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
file(GLOB made ${WORK}/gstreamer-1.0/registry.*.bin)
file(GLOB old ${OUT}/registry.*.bin)
if(old)
  file(REMOVE ${old})
endif()
if(result EQUAL 0 AND made)
  file(COPY ${made} DESTINATION ${OUT})
else()
  message(WARNING "GStreamer's registry could not be made ahead; a first start scans the plugins")
endif()
file(REMOVE_RECURSE ${WORK})
file(TOUCH ${STAMP})
