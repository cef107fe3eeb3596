<?xml version="1.0"?>
<!-- Shows a Tavik XML deck file as a page: the deck's information, then its main deck and
     sideboard with the copies of each card counted. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:key name="main" match="maindeck/card" use="@id"/>
  <xsl:key name="side" match="sideboard/card" use="@id"/>

  <xsl:template match="/TavikDeck">
    <html>
      <head>
        <title><xsl:value-of select="deck/deckinfo/title"/></title>
        <style>
          body { font-family: sans-serif; margin: 2em; }
          table { border-collapse: collapse; }
          td { padding: 0.1em 0.8em; }
          td.count { text-align: right; }
          .info { white-space: pre-wrap; }
        </style>
      </head>
      <body>
        <xsl:apply-templates select="deck"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="deck">
    <h1><xsl:value-of select="deckinfo/title"/></h1>
    <p>
      <xsl:if test="string(deckinfo/creator)">by <xsl:value-of select="deckinfo/creator"/></xsl:if>
      <xsl:if test="string(deckinfo/version)"> (version <xsl:value-of select="deckinfo/version"/>)</xsl:if>
    </p>
    <p class="info"><xsl:value-of select="deckinfo/description"/></p>
    <h2>Main deck (<xsl:value-of select="count(maindeck/card)"/>)</h2>
    <table>
      <xsl:for-each select="maindeck/card[generate-id() = generate-id(key('main', @id)[1])]">
        <tr>
          <td class="count"><xsl:value-of select="count(key('main', @id))"/></td>
          <td><xsl:value-of select="."/></td>
        </tr>
      </xsl:for-each>
    </table>
    <h2>Sideboard (<xsl:value-of select="count(sideboard/card)"/>)</h2>
    <table>
      <xsl:for-each select="sideboard/card[generate-id() = generate-id(key('side', @id)[1])]">
        <tr>
          <td class="count"><xsl:value-of select="count(key('side', @id))"/></td>
          <td><xsl:value-of select="."/></td>
        </tr>
      </xsl:for-each>
    </table>
    <xsl:if test="string(deckinfo/comments)">
      <h2>Comments</h2>
      <p class="info"><xsl:value-of select="deckinfo/comments"/></p>
    </xsl:if>
    <xsl:if test="string(deckinfo/email)">
      <p>Contact: <xsl:value-of select="deckinfo/email"/></p>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
