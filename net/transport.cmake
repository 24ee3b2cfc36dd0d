# The server link's transport: packet frame, TCP socket, socket utilities, the
# network layer and the network object's engine side (no Python).
stage2d_library(game_nettransport
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/NetworkInterface.cpp ${CMAKE_CURRENT_LIST_DIR}/Socket.cpp
          ${CMAKE_CURRENT_LIST_DIR}/NetworkLayer.cpp ${CMAKE_CURRENT_LIST_DIR}/Network.cpp
  PUBLIC_DEPS game_netcore stage2d_engine)

# The script side of the network object (SGNetwork's engine object and methods).
if(TARGET stage2d_binding AND TARGET game_net)
  stage2d_library(game_netscript
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/python_network.cpp
    DEPS game_nettransport game_net stage2d_binding)
endif()
